/*
 * Feeds JSON text to NWSDecoding::observation and checks the single StationObservation it returns.
 * Built documents have a "properties" object and a geometry, and they cover the station
 * identifier, measured quantities, texts, position and failures. Failures come in two kinds that
 * must stay distinct: a timestamp that is missing, null or unreadable is reported as "the
 * observation time", and a wrong type or shape as "the observation". Recorded collections hold
 * their observation as a feature, which is cut out and serialised again before decoding.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Support/DecodingFailure.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

constexpr const char* noonZ = "2024-01-15T12:00:00Z";
// The same instant as noonZ; the two must be changed together.
const Date noon = Date::fromUnixSeconds(1705320000);

// The geometry defaults to a JSON null, which decodes to an observation without a coordinate.
StationObservation observation(const json& properties, const json& geometry = nullptr) {
    return NWSDecoding::observation(
        json{{"properties", properties}, {"geometry", geometry}}.dump());
}

// The default flag "V" lets a value through, while "X" makes the decoder withhold it.
json quantity(double value, const char* unit, const char* flag = "V") {
    return {{"value", value}, {"unitCode", unit}, {"qualityControl", flag}};
}

TEST(NWSDecodingObservationTests, ATimestampAloneGivesAnAnonymousEmptyObservation) {
    const auto read = observation({{"timestamp", noonZ}});
    // The timestamp is the one member that must be there. With neither stationId nor station to go
    // by, the identifier becomes "?".
    EXPECT_EQ(read, (StationObservation{.stationID = "?", .timestamp = noon}));
}

TEST(NWSDecodingObservationTests, StationIdentifier) {
    // A stationId that is present and not null wins, even when it is empty. Otherwise the last
    // path segment of station is used, with a final slash ignored, so "x/KBUF" gives "KBUF". Text
    // without a slash, such as "K BUF", is taken whole.
    const struct {
        const char* name;
        json properties;
        std::string expected;
    } cases[] = {
        {"station address", {{"station", "https://api.weather.gov/stations/KBUF"}}, "KBUF"},
        {"station address with a final slash",
         {{"station", "https://api.weather.gov/stations/KBUF/"}},
         "KBUF"},
        {"relative station address", {{"station", "stations/KBUF"}}, "KBUF"},
        {"stationId wins",
         {{"stationId", "KIAG"}, {"station", "https://api.weather.gov/stations/KBUF"}},
         "KIAG"},
        {"empty stationId", {{"stationId", ""}, {"station", "x/KBUF"}}, ""},
        {"empty station", {{"station", ""}}, ""},
        {"station that is no URL", {{"station", "K BUF"}}, "K BUF"},
        {"null stationId", {{"stationId", nullptr}, {"station", "x/KBUF"}}, "KBUF"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The table is const, so a copy receives the timestamp; without one each case would fail
        // before its identifier could be compared.
        auto properties = testCase.properties;
        properties["timestamp"] = noonZ;
        EXPECT_EQ(observation(properties).stationID, testCase.expected);
    }
}

TEST(NWSDecodingObservationTests, QuantitiesAreCheckedAndConverted) {
    // Each row pairs a JSON key with the field it must fill. Worked conversions: 5 m/s * 3.6 = 18
    // km/h, 10 kt * 1.852 = 18.52 km/h, 0.5 in * 25.4 = 12.7 mm and 303.15 K - 273.15 = 30
    // degrees. The last row has neither unit nor flag, and its value is kept as it stands.
    const struct {
        const char* name;
        const char* key;
        json value;
        std::optional<double> StationObservation::*field;
        std::optional<double> expected;
    } cases[] = {
        {"passed check", "temperature", quantity(-3.9, "wmoUnit:degC"),
         &StationObservation::temperatureC, -3.9},
        {"failed check", "temperature", quantity(-3.9, "wmoUnit:degC", "X"),
         &StationObservation::temperatureC, std::nullopt},
        {"null value",
         "temperature",
         {{"value", nullptr}, {"unitCode", "wmoUnit:degC"}},
         &StationObservation::temperatureC,
         std::nullopt},
        {"fahrenheit dew point", "dewpoint", quantity(50, "wmoUnit:degF"),
         &StationObservation::dewpointC, 10},
        {"older unit code", "windChill", quantity(-10, "unit:degC"),
         &StationObservation::windChillC, -10},
        {"metres per second", "windSpeed", quantity(5, "wmoUnit:m_s-1"),
         &StationObservation::windSpeedKmh, 18},
        {"kilometres per hour", "windSpeed", quantity(20, "wmoUnit:km_h-1"),
         &StationObservation::windSpeedKmh, 20},
        {"knots", "windGust", quantity(10, "wmoUnit:kt"), &StationObservation::windGustKmh, 18.52},
        {"inches", "precipitationLast3Hours", quantity(0.5, "wmoUnit:in"),
         &StationObservation::precipitationLast3hMM, 12.7},
        {"degrees", "windDirection", quantity(250, "wmoUnit:degree_(angle)"),
         &StationObservation::windDirectionDegrees, 250},
        {"percent", "relativeHumidity", quantity(75.5, "wmoUnit:percent"),
         &StationObservation::relativeHumidity, 75.5},
        {"metres", "visibility", quantity(16090, "wmoUnit:m"),
         &StationObservation::visibilityMeters, 16090},
        {"pascals", "barometricPressure", quantity(101860, "wmoUnit:Pa"),
         &StationObservation::pressurePa, 101860},
        {"kelvin heat index", "heatIndex", quantity(303.15, "wmoUnit:K"),
         &StationObservation::heatIndexC, 30},
        {"no unit", "heatIndex", {{"value", 31}}, &StationObservation::heatIndexC, 31},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const auto read = observation({{"timestamp", noonZ}, {testCase.key, testCase.value}});
        const auto& value = read.*testCase.field;
        // Presence is compared first so that a withheld value cannot pass for a zero, and so that
        // both optionals can be dereferenced below.
        ASSERT_EQ(value.has_value(), testCase.expected.has_value());
        if (value) {
            // The tolerance absorbs binary rounding in conversions such as the one from kelvin.
            EXPECT_NEAR(*value, *testCase.expected, 1e-9);
        }
    }
}

TEST(NWSDecodingObservationTests, TextsAndPosition) {
    const auto read = observation({{"timestamp", "2024-01-15T12:00:00.500+00:00"},
                                   {"stationName", "   "},
                                   {"textDescription", " \t\u00a0Light Snow\n\u2003"}},
                                  {{"type", "Point"}, {"coordinates", {-78.73, 42.94, 211}}});
    // Fractional seconds are kept in an observation's timestamp.
    EXPECT_EQ(read.timestamp, noon + 0.5);
    // The station name is passed on untouched, blanks included, while the description is trimmed.
    EXPECT_EQ(read.stationName, "   ");
    // Trimming removes the space, the tab, the no-break space and the em space, but it stops at a
    // newline, so the one after "Snow" remains.
    EXPECT_EQ(read.textDescription, "Light Snow\n");
    // GeoJSON puts longitude first and Coordinate takes latitude first, so the pair is swapped.
    // The third number, 211, is ignored.
    EXPECT_EQ(read.stationCoordinate, (Coordinate{42.94, -78.73}));

    // A geometry that is not a point is valid input and just gives no coordinate.
    const json square = {{"type", "Polygon"}, {"coordinates", {{{0, 0}, {0, 1}, {1, 1}, {0, 0}}}}};
    EXPECT_EQ(observation({{"timestamp", noonZ}}, square).stationCoordinate, std::nullopt);
    // A description with nothing left after trimming counts as absent, not as an empty string.
    EXPECT_EQ(observation({{"timestamp", noonZ}, {"textDescription", " \u3000 "}}).textDescription,
              std::nullopt);
}

TEST(NWSDecodingObservationTests, AnUnusableTimeFailsAsTheObservationTime) {
    // A date without a time of day is not enough. Null is treated like unreadable text here, not
    // as a wrong type.
    for (const json& timestamp :
         {json(""), json(nullptr), json("2024-01-15"), json("date:now -1127 seconds")}) {
        SCOPED_TRACE(timestamp.dump());
        EXPECT_EQ(decodingFailure([&] {
                      observation({{"timestamp", timestamp}});
                  }),
                  "the observation time");
    }
    EXPECT_EQ(decodingFailure([&] {
                  observation({{"stationId", "KBUF"}});
              }),
              "the observation time");
}

TEST(NWSDecodingObservationTests, AMistypedMemberFailsAsTheObservation) {
    // A numeric timestamp belongs in this table because its type is wrong, so it is reported as
    // "the observation" and not as the time. The rows for a bad geometry leave the properties
    // empty.
    const struct {
        const char* name;
        json properties;
        json geometry;
    } cases[] = {
        {"numeric timestamp", {{"timestamp", 1705320000}}, nullptr},
        {"quantity as a number", {{"temperature", 3}}, nullptr},
        {"value as a string", {{"temperature", {{"value", "3"}}}}, nullptr},
        {"unit as a number", {{"temperature", {{"value", 3}, {"unitCode", 1}}}}, nullptr},
        {"flag as a bool", {{"windSpeed", {{"value", 3}, {"qualityControl", true}}}}, nullptr},
        {"station name as a number", {{"stationName", 1}}, nullptr},
        {"geometry without a type", {}, {{"coordinates", {1, 2}}}},
        {"point with text coordinates", {}, {{"type", "Point"}, {"coordinates", {"1", "2"}}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto properties = testCase.properties;
        // Adds a valid time so that only the member under test can fail. The geometry rows carry a
        // null json, for which contains returns false and which the assignment turns into an
        // object.
        if (!properties.contains("timestamp")) {
            properties["timestamp"] = noonZ;
        }
        EXPECT_EQ(decodingFailure([&] { observation(properties, testCase.geometry); }),
                  "the observation");
    }
    // A body without usable properties fails as the observation, even though it has no timestamp
    // either.
    for (const std::string body :
         {"", "{}", "[]", R"({"properties": null})", R"({"properties": "KBUF"})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::observation(body); }), "the observation");
    }
}

// The latest-observation document is one feature; the recorded collections hold one each.
class NWSDecodingRecordedObservationTests : public RecordedDocumentTest {
protected:
    // The decoder takes text, so the feature is dumped again after being picked out. The non-const
    // operator[] would fill in a null for an empty "features" array, and the text returned would
    // then be "null".
    static std::string firstFeature(const std::string& file) {
        return json::parse(recorded(file))["features"][0].dump();
    }
};

TEST_F(NWSDecodingRecordedObservationTests, ReadsTheLatestObservationOfKFLL) {
    const auto read =
        NWSDecoding::observation(recorded("nws-api/pynws_stations_observations_latest.json"));
    // Fields not named here must still hold their defaults, so this also checks that nothing is
    // reported for the gust, the wind chill or the station name.
    EXPECT_EQ(read, (StationObservation{
                        .stationID = "KFLL",
                        .stationCoordinate = Coordinate{26.07, -80.15},
                        .timestamp = Date::fromUnixSeconds(1646265180),
                        .textDescription = "Mostly Cloudy",
                        .temperatureC = 22.8,
                        .dewpointC = 18.3,
                        .windDirectionDegrees = 20,
                        .windSpeedKmh = 7.56,
                        .heatIndexC = 23.11401887942111,
                        .relativeHumidity = 75.770935807607,
                        .visibilityMeters = 16090,
                        .pressurePa = 101860,
                    }));
}

TEST_F(NWSDecodingRecordedObservationTests, ReadsTheRecordedObservationsOfKBHMAndKALB) {
    // A wind speed of 0 is a real reading and has to arrive as a value, not as an absent one.
    EXPECT_EQ(NWSDecoding::observation(
                  firstFeature("nws-api/wxgov_stations_KBHM_observations_limit1.json")),
              (StationObservation{
                  .stationID = "KBHM",
                  .stationCoordinate = Coordinate{33.57, -86.75},
                  .timestamp = Date::fromUnixSeconds(1708444380),
                  .textDescription = "Mostly Clear",
                  .temperatureC = 13.9,
                  .dewpointC = -5.6,
                  .windDirectionDegrees = 250,
                  .windSpeedKmh = 0,
                  .relativeHumidity = 25.431914614748,
                  .visibilityMeters = 16090,
                  .pressurePa = 102610,
              }));
    EXPECT_EQ(
        NWSDecoding::observation(firstFeature(
            "derived/wxgov_stations_KALB_observations_limit1_anchored-2026-07-17T20-44Z.json")),
        (StationObservation{
            .stationID = "KALB",
            .stationName = "Albany International Airport",
            .stationCoordinate = Coordinate{42.75, -73.8},
            .timestamp = Date::fromUnixSeconds(1784319927),
            .textDescription = "Partly Cloudy",
            .temperatureC = 25,
            .windDirectionDegrees = 270,
            .windSpeedKmh = 22.212,
            .visibilityMeters = 16093.44,
        }));
}

TEST_F(NWSDecodingRecordedObservationTests, RecordedObservationsWithoutATimeFail) {
    // Each file yields a feature whose time is missing or unusable, so the failure must name the
    // time and not the observation as a whole.
    for (const char* file : {"nws-api/wxgov_stations_KALB_observations_limit1_RELDATES.json",
                             "nws-api/pynws_stations_observations_empty.json",
                             "nws-api/pynws_stations_observations_missing_value.json"}) {
        SCOPED_TRACE(file);
        const auto feature = firstFeature(file);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::observation(feature); }),
                  "the observation time");
    }
    // The collection itself is not an observation document.
    const auto collection = recorded("nws-api/wxgov_stations_KBHM_observations_limit1.json");
    EXPECT_EQ(decodingFailure([&] { NWSDecoding::observation(collection); }), "the observation");
}

} // namespace
} // namespace velmora
