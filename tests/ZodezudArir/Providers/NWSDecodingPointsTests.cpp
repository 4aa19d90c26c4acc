/*
 * Exercises the decoder for two weather service documents, the points lookup and the station list.
 * Most tests start from a small valid JSON document, change one thing, serialize it and compare
 * the decoded result or the reported failure. For a point, a needed key that is absent or null
 * means the place is outside coverage, while a malformed value or body is a decoding failure named
 * "the location lookup". Station failures are named "the station list". The parameterized tests at
 * the end run the same decoders over recorded documents and compare them with tables of expected
 * values.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Support/DecodingFailure.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"
#include "ZodezudArir/Support/WeatherErrorOf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

// The seven members a PointInfo needs, and nothing else.
json minimalPoints() {
    // Returns a fresh document on each call, so a test can erase or overwrite members without
    // affecting another case. The URLs agree with the grid values: office BUF at 35,48 gives the
    // path BUF/35,48 in all four.
    return {{"properties",
             {{"gridId", "BUF"},
              {"gridX", 35},
              {"gridY", 48},
              {"forecast", "https://api.weather.gov/gridpoints/BUF/35,48/forecast"},
              {"forecastHourly", "https://api.weather.gov/gridpoints/BUF/35,48/forecast/hourly"},
              {"forecastGridData", "https://api.weather.gov/gridpoints/BUF/35,48"},
              {"observationStations", "https://api.weather.gov/gridpoints/BUF/35,48/stations"}}}};
}

// Serializes first, so the decoder gets text and does its own parsing, as it would with a response
// body. Bodies that are not valid JSON can't be expressed this way and go straight to
// NWSDecoding::pointInfo.
PointInfo pointInfo(const json& document) {
    return NWSDecoding::pointInfo(document.dump());
}

TEST(NWSDecodingPointsTests, TheSevenNeededKeysAloneGiveDefaults) {
    const auto point = pointInfo(minimalPoints());
    EXPECT_EQ(point.office, "BUF");
    EXPECT_EQ(point.gridX, 35);
    EXPECT_EQ(point.gridY, 48);
    EXPECT_EQ(point.forecastURL, "https://api.weather.gov/gridpoints/BUF/35,48/forecast");
    EXPECT_EQ(point.hourlyForecastURL,
              "https://api.weather.gov/gridpoints/BUF/35,48/forecast/hourly");
    EXPECT_EQ(point.gridDataURL, "https://api.weather.gov/gridpoints/BUF/35,48");
    EXPECT_EQ(point.stationsURL, "https://api.weather.gov/gridpoints/BUF/35,48/stations");
    // The time zone has a fallback value, whereas the other optional members stay empty when
    // absent.
    EXPECT_EQ(point.timeZoneIdentifier, "America/New_York");
    EXPECT_EQ(point.city, std::nullopt);
    EXPECT_EQ(point.state, std::nullopt);
    EXPECT_EQ(point.forecastZoneURL, std::nullopt);
    EXPECT_EQ(point.countyZoneURL, std::nullopt);
}

// Covers members that may be absent. A null time zone falls back to America/New_York, but an empty
// string is kept as it is, so the fallback depends on null or absence and not on emptiness. City
// and state are independent: a city without a state is still reported.
TEST(NWSDecodingPointsTests, OptionalMembers) {
    const struct {
        const char* name;
        // Members laid over the minimal properties; a key already there is replaced and a new one
        // is added.
        json properties;
        std::string timeZone;
        std::optional<std::string> city;
        std::optional<std::string> state;
    } cases[] = {
        {"null time zone", {{"timeZone", nullptr}}, "America/New_York", {}, {}},
        {"empty time zone", {{"timeZone", ""}}, "", {}, {}},
        {"null relative properties",
         {{"relativeLocation", {{"properties", nullptr}}}},
         "America/New_York",
         {},
         {}},
        {"city without state",
         {{"relativeLocation", {{"properties", {{"city", "Buffalo"}}}}}},
         "America/New_York",
         "Buffalo",
         {}},
        {"city and state",
         {{"timeZone", "America/Chicago"},
          {"relativeLocation", {{"properties", {{"city", "Buffalo"}, {"state", "NY"}}}}}},
         "America/Chicago",
         "Buffalo",
         "NY"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto document = minimalPoints();
        // The update is shallow: a nested object such as relativeLocation goes in whole. The call
        // also needs testCase.properties to be an object, because the library throws for other
        // types.
        document["properties"].update(testCase.properties);
        const auto point = pointInfo(document);
        EXPECT_EQ(point.timeZoneIdentifier, testCase.timeZone);
        EXPECT_EQ(point.city, testCase.city);
        EXPECT_EQ(point.state, testCase.state);
    }
}

// Absence of any one of the seven keys is enough to give outsideCoverage, which callers can tell
// apart from a broken document. Both forms of absence, an erased key and an explicit null, must
// give the same error.
TEST(NWSDecodingPointsTests, AMissingNeededKeyIsOutsideCoverage) {
    for (const char* key : {"gridId", "gridX", "gridY", "forecast", "forecastHourly",
                            "forecastGridData", "observationStations"}) {
        SCOPED_TRACE(key);
        for (const bool asNull : {false, true}) {
            // Rebuilt inside the inner loop so that exactly one key is missing at a time; sharing
            // the document would let earlier removals hide a key the decoder does not check.
            auto document = minimalPoints();
            if (asNull) {
                document["properties"][key] = nullptr;
            } else {
                document["properties"].erase(key);
            }
            EXPECT_EQ(weatherErrorOf([&] { pointInfo(document); }),
                      WeatherError::outsideCoverage());
        }
    }
}

// A value that is present but wrong fails the whole lookup, even for optional members: a numeric
// time zone does not fall back to the default, and a bad county address does not become an empty
// one. Addresses must also parse as URLs, so an empty string or a host containing a space is
// refused.
TEST(NWSDecodingPointsTests, AMistypedMemberFailsTheLookup) {
    const struct {
        const char* name;
        json properties;
    } cases[] = {
        {"grid position as a string", {{"gridY", "12"}}},
        {"grid position with a fraction", {{"gridX", 35.5}}},
        {"office as a number", {{"gridId", 7}}},
        {"address as a number", {{"forecast", 1}}},
        {"address that is no URL", {{"forecastHourly", "not a url"}}},
        {"empty address", {{"observationStations", ""}}},
        {"zone address that is no URL", {{"county", "https://exa mple.com/"}}},
        {"time zone as a number", {{"timeZone", 5}}},
        {"relative location not an object", {{"relativeLocation", "Buffalo"}}},
        {"relative properties not an object", {{"relativeLocation", {{"properties", 1}}}}},
        {"city as a number", {{"relativeLocation", {{"properties", {{"city", 1}}}}}}},
        {"state as an array", {{"relativeLocation", {{"properties", {{"state", json::array()}}}}}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto document = minimalPoints();
        document["properties"].update(testCase.properties);
        EXPECT_EQ(decodingFailure([&] { pointInfo(document); }), "the location lookup");
    }
    // Without a usable properties object the result is a decoding failure, not outsideCoverage.
    // The bodies cover empty text, a wrong root type, properties that are absent, null or an
    // array, and JSON cut off before its last brace.
    for (const std::string body : {"", "[]", "{}", R"({"properties": null})",
                                   R"({"properties": []})", "{\"properties\": {}"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::pointInfo(body); }), "the location lookup");
    }
}

// The check is on the value, not on how the number is written. The library serializes 35.0 with
// its fraction part, so the decoder meets a floating-point number and must still yield 35, while
// 35.5 in the mistyped cases is refused.
TEST(NWSDecodingPointsTests, AWholeNumberWrittenWithAFractionPartIsAGridPosition) {
    auto document = minimalPoints();
    document["properties"]["gridX"] = 35.0;
    EXPECT_EQ(pointInfo(document).gridX, 35);
}

// Builds one GeoJSON feature whose name derives from its identifier, so KBUF is named "Station
// KBUF". Passing nullptr as the geometry gives an explicit null member, which differs from a
// feature with no geometry at all.
json stationFeature(const char* id, json geometry) {
    return {{"properties", {{"stationIdentifier", id}, {"name", std::string("Station ") + id}}},
            {"geometry", std::move(geometry)}};
}

// The result has one station per feature in document order, and the repeated KBUF is not merged. A
// null geometry, a polygon or no geometry leaves the position empty without dropping the station,
// and a missing name is allowed too.
TEST(NWSDecodingPointsTests, StationsKeepTheirOrderAndOnlyPointsGivePositions) {
    const json polygon = {{"type", "Polygon"},
                          {"coordinates", {{{-78, 42}, {-78, 43}, {-79, 43}, {-78, 42}}}}};
    // GeoJSON puts longitude first, while Coordinate takes latitude first: [-78.73, 42.94] must
    // come out as Coordinate{42.94, -78.73}. Forgetting the swap would put stations in the wrong
    // place.
    const json document = {
        {"features",
         {stationFeature("KBUF", {{"type", "Point"}, {"coordinates", {-78.73, 42.94}}}),
          stationFeature("KIAG", nullptr),
          stationFeature("KROC", polygon),
          stationFeature("KBUF", {{"type", "Point"}, {"coordinates", {-78.73, 42.94}}}),
          {{"properties", {{"stationIdentifier", "KDKK"}}}}}}};
    const auto stations = NWSDecoding::stations(document.dump());
    const std::vector<NWSDecoding::Station> expected = {
        {"KBUF", "Station KBUF", Coordinate{42.94, -78.73}},
        {"KIAG", "Station KIAG", std::nullopt},
        {"KROC", "Station KROC", std::nullopt},
        {"KBUF", "Station KBUF", Coordinate{42.94, -78.73}},
        {"KDKK", std::nullopt, std::nullopt},
    };
    EXPECT_EQ(stations, expected);
    // An empty feature list is a valid answer with no stations, unlike a missing or null one,
    // which fails.
    EXPECT_TRUE(NWSDecoding::stations(R"({"features": []})").empty());
}

// Decoding is all or nothing: one malformed feature discards the valid ones instead of being
// skipped. A geometry that is present must have a type, although the geometry itself may be
// absent.
TEST(NWSDecodingPointsTests, ABadStationFailsTheWholeList) {
    const json good = stationFeature("KBUF", nullptr);
    const struct {
        const char* name;
        json feature;
    } cases[] = {
        {"no station identifier", {{"properties", {{"name", "Buffalo"}}}}},
        {"numeric station identifier", {{"properties", {{"stationIdentifier", 14733}}}}},
        {"no properties", {{"geometry", nullptr}}},
        {"name as a number", {{"properties", {{"stationIdentifier", "KBUF"}, {"name", 1}}}}},
        {"geometry without a type",
         {{"properties", {{"stationIdentifier", "KBUF"}}},
          {"geometry", {{"coordinates", {1, 2}}}}}},
        {"feature not an object", "KBUF"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The valid station comes first, so a decoder that returned what it had read before the
        // error would fail here.
        const json document = {{"features", {good, testCase.feature}}};
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::stations(document.dump()); }),
                  "the station list");
    }
    for (const std::string body : {"{}", R"({"features": null})", R"({"features": {}})", "null"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::stations(body); }), "the station list");
    }
}

// Expected values for one recorded points document. The instances below fill it by position, so a
// change in field order must be made there as well.
struct RecordedPoint {
    const char* file;
    const char* office;
    std::int64_t gridX;
    std::int64_t gridY;
    const char* forecastZone;
    const char* timeZone;
    const char* city;
    const char* state;

    // GoogleTest finds this by argument-dependent lookup and prints the file name for a failing
    // parameter instead of its raw bytes.
    friend void PrintTo(const RecordedPoint& recorded, std::ostream* out) { *out << recorded.file; }
};

using NWSDecodingRecordedPointTests = RecordedDocumentCaseTest<RecordedPoint>;

TEST_P(NWSDecodingRecordedPointTests, ReadsTheRecordedPointsDocument) {
    const auto& expected = GetParam();
    const auto point = NWSDecoding::pointInfo(recorded(expected.file));
    // The four grid URLs are rebuilt from office and position instead of being listed in the
    // table; ALY with 71 and 67 gives a path ending in ALY/71,67.
    const std::string grid = "https://api.weather.gov/gridpoints/" + std::string(expected.office) +
                             "/" + std::to_string(expected.gridX) + "," +
                             std::to_string(expected.gridY);
    EXPECT_EQ(point.office, expected.office);
    EXPECT_EQ(point.gridX, expected.gridX);
    EXPECT_EQ(point.gridY, expected.gridY);
    EXPECT_EQ(point.forecastURL, grid + "/forecast");
    EXPECT_EQ(point.hourlyForecastURL, grid + "/forecast/hourly");
    EXPECT_EQ(point.gridDataURL, grid);
    EXPECT_EQ(point.stationsURL, grid + "/stations");
    // Comparing an optional with a plain string is false when the optional is empty, so this and
    // the city and state checks also prove presence.
    EXPECT_EQ(point.forecastZoneURL, expected.forecastZone);
    EXPECT_EQ(point.timeZoneIdentifier, expected.timeZone);
    EXPECT_EQ(point.city, expected.city);
    EXPECT_EQ(point.state, expected.state);
    // The table holds no county address, so just its presence is checked.
    EXPECT_TRUE(point.countyZoneURL.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, NWSDecodingRecordedPointTests,
    ::testing::Values(RecordedPoint{"nws-api/wxgov_points_ALY_42.745,-73.752.json", "ALY", 71, 67,
                                    "https://api.weather.gov/zones/forecast/NYZ052",
                                    "America/New_York", "Latham", "NY"},
                      RecordedPoint{"nws-api/pynws_points.json", "TAE", 58, 65,
                                    "https://api.weather.gov/zones/forecast/FLZ015",
                                    "America/New_York", "Sumatra", "FL"},
                      RecordedPoint{"nws-api/niceweather_points_39.1177,-106.4453.json", "PUB", 33,
                                    107, "https://api.weather.gov/zones/forecast/COZ060",
                                    "America/Denver", "Twin Lakes", "CO"}),
    RecordedFileName());

// Describes a recorded station list by its length and its two ends, which catches lost entries and
// a reversed order without listing all stations.
struct RecordedStations {
    const char* file;
    std::size_t count;
    NWSDecoding::Station first;
    NWSDecoding::Station last;

    friend void PrintTo(const RecordedStations& recorded, std::ostream* out) {
        *out << recorded.file;
    }
};

using NWSDecodingRecordedStationsTests = RecordedDocumentCaseTest<RecordedStations>;

TEST_P(NWSDecodingRecordedStationsTests, ReadsTheRecordedStationList) {
    const auto& expected = GetParam();
    const auto stations = NWSDecoding::stations(recorded(expected.file));
    // Must be an ASSERT: it leaves the test on a mismatch, and front() and back() on an empty
    // vector would be undefined behaviour.
    ASSERT_EQ(stations.size(), expected.count);
    EXPECT_EQ(stations.front(), expected.first);
    EXPECT_EQ(stations.back(), expected.last);
    for (const auto& station : stations) {
        // The decoder permits stations without a position, but these recordings have one for each
        // station, so an empty one here means a geometry was misread.
        EXPECT_TRUE(station.coordinate.has_value()) << station.id;
    }
}

// GoogleTest needs the generated test names to be unique within the suite. Positions are written
// latitude first, as Coordinate takes them.
INSTANTIATE_TEST_SUITE_P(
    Documents, NWSDecodingRecordedStationsTests,
    ::testing::Values(
        RecordedStations{"nws-api/wxgov_gridpoints_ALY_71,67_stations.json",
                         53,
                         {"KALB", "Albany International Airport", Coordinate{42.74722, -73.79912}},
                         {"KMWN", "Mount Washington", Coordinate{44.27086, -71.30337}}},
        RecordedStations{"nws-api/pynws_gridpoints_stations.json",
                         41,
                         {"KCMH", "John Glenn Columbus International Airport",
                          Coordinate{39.9906999, -82.87691}},
                         {"KSDF", "Louisville Muhammad Ali International Airport",
                          Coordinate{38.17406, -85.7365}}},
        RecordedStations{
            "nws-api/niceweather_PUB_33,107_stations.json",
            31,
            {"KLXV", "Leadville, Lake County Airport", Coordinate{39.22806, -106.31611}},
            {"KEHA", "Elkhart, Elkhart-Morton County Airport", Coordinate{37, -101.88333}}}),
    RecordedFileName());

} // namespace
} // namespace velmora
