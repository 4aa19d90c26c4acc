/*
 * Feeds JSON text to NWSDecoding::gridForecast and checks the eight time series of the
 * GridForecast it returns. Small documents are built from entries that pair a "start/duration"
 * text with a value, and they pin down unit conversion, dropped entries and failures. A missing
 * series is simply empty, and an entry whose interval cannot be read is left out, but a member of
 * the wrong type fails the whole call as "the gridded forecast". Recorded documents are then
 * compared entry by entry with a separate parse of the same text.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Support/DecodingFailure.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora {
namespace {

using nlohmann::json;

const Date six = Date::fromUnixSeconds(1705298400); // 2024-01-15T06:00:00Z

// The argument becomes the whole "properties" object, so a test names just the series it needs.
GridForecast grid(const json& properties) {
    return NWSDecoding::gridForecast(json{{"properties", properties}}.dump());
}

// The value is a json and not a double so that tests can also pass null or a string.
json entry(const char* validTime, json value) {
    return {{"validTime", validTime}, {"value", std::move(value)}};
}

TEST(NWSDecodingGridTests, OneSeriesAndSevenEmptyOnes) {
    const auto read = grid(
        {{"updateTime", "2024-01-15T06:00:00+00:00"},
         {"temperature",
          {{"uom", "wmoUnit:degF"}, {"values", {entry("2024-01-15T06:00:00+00:00/PT1H", 212)}}}}});
    // Seven of the series keys are absent from the document and must read as empty series, not as
    // a failure. In the one present, PT1H gives 3600 seconds and 212 degrees Fahrenheit gives 100.
    EXPECT_EQ(read, (GridForecast{.updated = six,
                                  .temperature = {{{{six, 3600}, 100}}},
                                  .apparentTemperature = {},
                                  .windDirection = {},
                                  .windSpeed = {},
                                  .windGust = {},
                                  .snowfallAmount = {},
                                  .quantitativePrecipitation = {},
                                  .probabilityOfPrecipitation = {}}));
}

TEST(NWSDecodingGridTests, EachSeriesConvertsByItsOwnUnit) {
    // Each row names a JSON key and, through a member pointer, the field it must fill, so a series
    // stored in the wrong field is caught. The expected numbers show the target units: 263.15 K -
    // 273.15 = -10 degrees, 10 kt * 1.852 = 18.52 km/h, 10 m/s * 3.6 = 36 km/h, 2.5 cm = 25 mm and
    // 1 in = 25.4 mm.
    const struct {
        const char* key;
        const char* uom;
        double value;
        GridSeries GridForecast::*series;
        double expected;
    } cases[] = {
        {"temperature", "wmoUnit:degC", -2.5, &GridForecast::temperature, -2.5},
        {"apparentTemperature", "wmoUnit:K", 263.15, &GridForecast::apparentTemperature, -10},
        {"windDirection", "wmoUnit:degree_(angle)", 270, &GridForecast::windDirection, 270},
        {"windSpeed", "wmoUnit:kt", 10, &GridForecast::windSpeed, 18.52},
        {"windGust", "wmoUnit:m_s-1", 10, &GridForecast::windGust, 36},
        {"snowfallAmount", "wmoUnit:cm", 2.5, &GridForecast::snowfallAmount, 25},
        {"quantitativePrecipitation", "unit:in", 1, &GridForecast::quantitativePrecipitation, 25.4},
        {"probabilityOfPrecipitation", "wmoUnit:percent", 40,
         &GridForecast::probabilityOfPrecipitation, 40},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.key);
        const auto read =
            grid({{testCase.key,
                   {{"uom", testCase.uom},
                    {"values", {entry("2024-01-15T06:00:00Z/PT6H", testCase.value)}}}}});
        const auto& values = (read.*testCase.series).values;
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0].interval, (DateInterval{six, 21600}));
        ASSERT_TRUE(values[0].value.has_value());
        // Allows for a few units in the last place, since a conversion such as 263.15 - 273.15 is
        // not exact in binary.
        EXPECT_DOUBLE_EQ(*values[0].value, testCase.expected);
    }
}

TEST(NWSDecodingGridTests, AValueInfiniteOnceConvertedIsNotReported) {
    // Converting 1e308 from Fahrenheit overflows to infinity. The entry keeps its place and loses
    // only its value, and the entry after it still converts to 100.
    const auto read = grid({{"temperature",
                             {{"uom", "wmoUnit:degF"},
                              {"values",
                               {entry("2024-01-15T06:00:00Z/PT1H", 1e308),
                                entry("2024-01-15T07:00:00Z/PT1H", 212)}}}}});
    ASSERT_EQ(read.temperature.values.size(), 2u);
    EXPECT_EQ(read.temperature.values[0].value, std::nullopt);
    EXPECT_EQ(read.temperature.values[1].value, 100);
}

TEST(NWSDecodingGridTests, EntriesWithoutAValidIntervalAreDroppedAndTheRestKeepTheirOrder) {
    // Four entries go: one without a duration, one without a start, one of zero length and one
    // with a relative start. The entry with a null value stays, because its interval is valid. No
    // unit is given, so the numbers come through unchanged.
    const auto read =
        grid({{"snowfallAmount",
               {{"values",
                 {entry("2024-01-15T12:00:00Z/PT6H", 5), entry("2024-01-15T06:00:00Z", 1),
                  entry("PT6H", 2), entry("2024-01-15T06:00:00Z/PT0S", 3),
                  entry("date:now -29327 seconds / PT1H", 4),
                  entry("2024-01-15T06:00:00Z/PT6H", nullptr),
                  entry("2024-01-15T00:00:00.000Z/PT6H", 7.5)}}}}});
    // The order is that of the document, 12:00, 06:00, 00:00; nothing is sorted by time.
    const std::vector<IntervalValue> expected = {
        {{six + 21600, 21600}, 5},
        {{six, 21600}, std::nullopt},
        {{six - 21600, 21600}, 7.5},
    };
    EXPECT_EQ(read.snowfallAmount.values, expected);
    EXPECT_TRUE(grid({{"windGust", {{"values", json::array()}}}}).windGust.values.empty());
}

TEST(NWSDecodingGridTests, OnlyUpdateTimeGivesTheUpdateTime) {
    // Unlike the forecast, the grid has no fallback to "updated".
    EXPECT_EQ(grid({{"updated", "2024-01-15T06:00:00Z"}}).updated, std::nullopt);
    EXPECT_EQ(grid({{"updateTime", "date:now -5522 seconds"}}).updated, std::nullopt);
    EXPECT_EQ(grid({{"updateTime", "2024-01-15T06:00:00.000+00:00"}}).updated, six);
}

TEST(NWSDecodingGridTests, AMistypedMemberFailsTheWholeGrid) {
    // A valid series that goes into every failing document under another key, so the failure can
    // only come from the series under test.
    const json good = {{"values", {entry("2024-01-15T06:00:00Z/PT1H", 1)}}};
    // An entry with no validTime at all is an error, whereas one whose validTime is unreadable
    // text would just be dropped. Types are checked even where the data would go unused: in an
    // entry with the time "never", and in the unit of a series without entries.
    const struct {
        const char* name;
        json series;
    } cases[] = {
        {"series as an array", json::array()},
        {"series as a number", 5},
        {"no values", {{"uom", "wmoUnit:degC"}}},
        {"null values", {{"values", nullptr}}},
        {"values as an object", {{"values", json::object()}}},
        {"entry without a valid time", {{"values", {{{"value", 1}}}}}},
        {"numeric valid time", {{"values", {{{"validTime", 1}, {"value", 1}}}}}},
        {"value as a string", {{"values", {entry("2024-01-15T06:00:00Z/PT1H", "1")}}}},
        {"unreadable entry with a mistyped value", {{"values", {entry("never", "1")}}}},
        {"unit as a number", {{"uom", 1}, {"values", json::array()}}},
        {"entry not an object", {{"values", {1}}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(decodingFailure([&] {
                      grid({{"temperature", good}, {"windGust", testCase.series}});
                  }),
                  "the gridded forecast");
    }
    // A numeric updateTime belongs here because its type is wrong; unreadable text in the same
    // place only leaves the update time empty.
    for (const std::string body : {"", "[]", R"({"properties": null})", R"({"properties": 1})",
                                   R"({"properties": {"updateTime": 5}})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::gridForecast(body); }),
                  "the gridded forecast");
    }
}

// Each recorded grid document's eight series match its own entries one for one; the recorded
// units are already the model's, so the values are the document's.
struct RecordedGrid {
    const char* file;
    std::optional<double> updatedUnix;
    // When true, the one-for-one match does not apply: the validity times in the document cannot
    // be read, so all eight series must come out empty.
    bool relativeTimes;

    friend void PrintTo(const RecordedGrid& recorded, std::ostream* out) { *out << recorded.file; }
};

using NWSDecodingRecordedGridTests = RecordedDocumentCaseTest<RecordedGrid>;

TEST_P(NWSDecodingRecordedGridTests, ReadsEveryEntryOfTheRecordedGrid) {
    const auto& expected = GetParam();
    const auto body = recorded(expected.file);
    const auto read = NWSDecoding::gridForecast(body);
    ASSERT_EQ(read.updated.has_value(), expected.updatedUnix.has_value());
    if (read.updated) {
        EXPECT_EQ(read.updated->unixSeconds(), *expected.updatedUnix);
    }
    // Copied out of the temporary that parse returns. Being const, it must hold every key looked
    // up below, since the const operator[] of this library does not insert a missing one.
    const auto properties = json::parse(body)["properties"];
    // The pointers refer to fields of read, which must stay alive for the whole loop.
    const std::pair<const char*, const GridSeries*> series[] = {
        {"temperature", &read.temperature},
        {"apparentTemperature", &read.apparentTemperature},
        {"windDirection", &read.windDirection},
        {"windSpeed", &read.windSpeed},
        {"windGust", &read.windGust},
        {"snowfallAmount", &read.snowfallAmount},
        {"quantitativePrecipitation", &read.quantitativePrecipitation},
        {"probabilityOfPrecipitation", &read.probabilityOfPrecipitation},
    };
    for (const auto& [key, values] : series) {
        SCOPED_TRACE(key);
        const auto& document = properties[key]["values"];
        // The document's own entries are not counted here, since the decoder is expected to have
        // dropped them.
        if (expected.relativeTimes) {
            EXPECT_TRUE(values->values.empty());
            continue;
        }
        // Both arrays are indexed together below, so a difference in length has to end the test
        // first.
        ASSERT_EQ(values->values.size(), document.size());
        for (std::size_t i = 0; i < document.size(); ++i) {
            // The interval is worked out from the same text by the decoder's own validTime, which
            // shows that entries stay in order and paired with their values. Fixed instants are
            // checked in the Fort Worth test.
            const auto interval =
                NWSDecoding::validTime(document[i]["validTime"].get<std::string>());
            EXPECT_EQ(values->values[i].interval, interval);
            // Reading a null as a double would throw, so a document added to this suite needs a
            // number in each entry.
            EXPECT_EQ(values->values[i].value, document[i]["value"].get<double>());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, NWSDecodingRecordedGridTests,
    ::testing::Values(
        RecordedGrid{"derived/wxgov_gridpoints_ALY_71,67_raw_anchored-2026-07-17T20-44Z.json",
                     1784315532, false},
        RecordedGrid{"nws-api/wxgov_gridpoints_FWD_89,104_raw_2025.json", 1727778541, false},
        RecordedGrid{"nws-api/pynws_detailed_forecast.json", 1643944541, false},
        RecordedGrid{"nws-api/niceweather_PUB_33,107_gridpoints_raw_2022-05-13.json", 1652456902,
                     false},
        RecordedGrid{"nws-api/wxgov_gridpoints_ALY_71,67_raw_RELDATES.json", std::nullopt, true}),
    RecordedFileName());

using NWSDecodingRecordedGridSpotTests = RecordedDocumentTest;

TEST_F(NWSDecodingRecordedGridSpotTests, FirstAndLastEntriesOfFortWorth) {
    const auto read =
        NWSDecoding::gridForecast(recorded("nws-api/wxgov_gridpoints_FWD_89,104_raw_2025.json"));
    const Date start = Date::fromUnixSeconds(1715054400); // 2024-05-07T04:00:00Z
    ASSERT_EQ(read.temperature.values.size(), 191u);
    EXPECT_EQ(read.temperature.values.front(), (IntervalValue{{start, 3600}, 25}));
    EXPECT_EQ(read.temperature.values.back(),
              (IntervalValue{{Date::fromUnixSeconds(1715763600), 3600}, 17.22222222222222}));
    ASSERT_EQ(read.probabilityOfPrecipitation.values.size(), 11u);
    // A duration made up of days and hours: 3 * 86400 + 14 * 3600 = 309600 seconds in a single
    // entry. Series in the same grid need not share a step, as temperature starts with one hour
    // and wind speed with five.
    EXPECT_EQ(read.probabilityOfPrecipitation.values.front(),
              (IntervalValue{{start, 3 * 86400 + 14 * 3600}, 0}));
    EXPECT_EQ(read.windSpeed.values.front(), (IntervalValue{{start, 5 * 3600}, 1.852}));
}

} // namespace
} // namespace velmora
