/*
 * Feeds JSON text to NWSDecoding::forecast and checks the Forecast that comes back, first with
 * small documents built in code and then with recorded ones. The builders nest: one makes a
 * period, the next wraps an array of periods in "properties" and serialises it, so the built cases
 * also pass through real JSON parsing. Two outcomes are kept apart throughout: text that is no
 * readable time costs one period or the update time, while a member of the wrong type fails the
 * whole call as "the forecast". Recorded documents are checked against fixed values and against a
 * separate parse of the same file.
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

// Starts from the three members that the failure cases below show to be required, then lays extra
// over them. A key in extra replaces the default, so {"number", 2.5} turns a good period into a
// bad one. It cannot take a key away, which is why the cases for a missing number or start write
// their object out in full.
json period(int number, json extra = json::object()) {
    json result = {{"number", number},
                   {"startTime", "2024-01-15T06:00:00+00:00"},
                   {"endTime", "2024-01-15T18:00:00+00:00"}};
    // The merge has to come after the defaults are set, or they would overwrite the values under
    // test. A null in extra stays in the document as a JSON null and does not erase the key.
    result.update(extra);
    return result;
}

// The members of extra land beside "periods", inside "properties", which is where the update times
// are read from.
Forecast forecast(const json& periods, json extra = json::object()) {
    json properties = {{"periods", periods}};
    properties.update(extra);
    return NWSDecoding::forecast(json{{"properties", properties}}.dump());
}

TEST(NWSDecodingForecastTests, AFullPeriod) {
    const auto read = forecast(json::array({period(
        1, {{"name", "Tonight"},
            {"isDaytime", false},
            {"temperature", 23},
            {"temperatureUnit", "F"},
            {"windSpeed", "10 to 15 mph"},
            {"windDirection", "WSW"},
            {"shortForecast", "Snow Showers Likely"},
            {"detailedForecast", "Snow showers likely."},
            {"probabilityOfPrecipitation", {{"unitCode", "wmoUnit:percent"}, {"value", 70}}},
            {"icon", "https://api.weather.gov/icons/land/night/"
                     "snow,70?size=medium"}})}));
    // A fatal check, because indexing an empty vector on the next line would be undefined.
    ASSERT_EQ(read.periods.size(), 1u);
    // The end is 43200 seconds after six, the twelve hours from 06:00 to 18:00. The temperature
    // works out as (23 - 32) * 5 / 9 = -5.
    EXPECT_EQ(read.periods[0],
              (ForecastPeriod{
                  .number = 1,
                  .name = "Tonight",
                  .start = six,
                  .end = six + 43200,
                  .isDaytime = false,
                  .temperatureC = ((23.0 - 32) * 5) / 9,
                  .windSpeedText = "10 to 15 mph",
                  .windDirectionText = "WSW",
                  .shortForecast = "Snow Showers Likely",
                  .detailedForecast = "Snow showers likely.",
                  .precipitationChance = 70,
                  .iconURL = "https://api.weather.gov/icons/land/night/snow,70?size=medium",
              }));
    EXPECT_EQ(read.updated, std::nullopt);
}

TEST(NWSDecodingForecastTests, ABarePeriodTakesTheDefaults) {
    // Only the number and the two times are given. The name then reads as empty and the period
    // counts as daytime; fields not named in the expected value are left at the struct's own
    // defaults.
    const auto read = forecast(json::array({period(3)}));
    ASSERT_EQ(read.periods.size(), 1u);
    EXPECT_EQ(read.periods[0],
              (ForecastPeriod{
                  .number = 3, .name = "", .start = six, .end = six + 43200, .isDaytime = true}));
}

// Exactly "C" leaves the number alone. Everything else, including a lower-case "c", "K" and no
// unit at all, is read as Fahrenheit, so 41 becomes (41 - 32) * 5 / 9 = 5. For 1e308 the
// multiplication by 5 overflows a double, and the infinite result is reported as no temperature.
TEST(NWSDecodingForecastTests, TemperatureIsCelsiusOnlyForAnExactC) {
    const struct {
        json temperature;
        json unit;
        std::optional<double> expected;
    } cases[] = {
        {212, "F", 100},
        {32, "F", 0},
        {50, "F", 10},
        {23, "C", 23},
        {41, nullptr, 5},
        {41, "c", 5},
        {41, "K", 5},
        {nullptr, "F", std::nullopt},
        {nullptr, "C", std::nullopt},
        {-40.5, "C", -40.5},
        {1e308, "F", std::nullopt},
        {-1e308, nullptr, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.temperature.dump() + " " + testCase.unit.dump());
        json extra = {{"temperature", testCase.temperature}};
        // A null unit in the table means that the key is left out, so those rows test a missing
        // unit and not a JSON null.
        if (!testCase.unit.is_null()) {
            extra["temperatureUnit"] = testCase.unit;
        }
        // The call to at(0) also proves that the period itself survives when its temperature
        // cannot be reported.
        EXPECT_EQ(forecast(json::array({period(1, extra)})).periods.at(0).temperatureC,
                  testCase.expected);
    }
}

TEST(NWSDecodingForecastTests, PeriodsWithUnreadableTimesAreDroppedWithoutRenumbering) {
    // Periods 2, 3 and 5 each have one time that cannot be read: an empty string, a word and a
    // relative expression. Period 4 stays, since fractional seconds and a -00:00 offset are
    // accepted and give the same instant as six.
    const auto read = forecast(json::array(
        {period(1), period(2, {{"startTime", ""}}), period(3, {{"endTime", "tomorrow"}}),
         period(4, {{"startTime", "2024-01-15T06:00:00.000-00:00"}}),
         period(5, {{"startTime", "date:now -527 seconds"}})}));
    ASSERT_EQ(read.periods.size(), 2u);
    EXPECT_EQ(read.periods[0].number, 1);
    // The number comes from the document and not from the position, so the second surviving period
    // is still number 4.
    EXPECT_EQ(read.periods[1].number, 4);
    EXPECT_EQ(read.periods[1].start, six);
    EXPECT_TRUE(forecast(json::array()).periods.empty());
}

// The choice between the two keys depends on updateTime being present and not null, never on
// whether it can be read. "soon" and "" therefore hide a readable updated and give no time, while
// null or a missing key falls back to it.
TEST(NWSDecodingForecastTests, UpdateTimeIsPreferredEvenWhenUnreadable) {
    const json readable = "2024-01-15T06:00:00+00:00";
    const struct {
        const char* name;
        json properties;
        std::optional<Date> expected;
    } cases[] = {
        {"both", {{"updateTime", "2024-01-15T07:00:00Z"}, {"updated", readable}}, six + 3600},
        {"unreadable updateTime", {{"updateTime", "soon"}, {"updated", readable}}, std::nullopt},
        {"empty updateTime", {{"updateTime", ""}, {"updated", readable}}, std::nullopt},
        {"null updateTime", {{"updateTime", nullptr}, {"updated", readable}}, six},
        {"updated alone", {{"updated", readable}}, six},
        {"neither", json::object(), std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(forecast(json::array(), testCase.properties).updated, testCase.expected);
    }
}

TEST(NWSDecodingForecastTests, AMistypedMemberFailsTheWholeForecast) {
    // Each row breaks one period. The row with both an unreadable start and a numeric name shows
    // that types are still checked in a period whose time alone would only have had it dropped.
    const struct {
        const char* name;
        json period;
    } cases[] = {
        {"temperature as an object", period(2, {{"temperature", {{"value", 5}}}})},
        {"temperature as a string", period(2, {{"temperature", "5"}})},
        {"number with a fraction", period(2, {{"number", 2.5}})},
        {"number as a string", period(2, {{"number", "2"}})},
        {"no number", {{"startTime", "2024-01-15T06:00:00Z"}, {"endTime", "2024-01-15T07:00:00Z"}}},
        {"no start", {{"number", 2}, {"endTime", "2024-01-15T07:00:00Z"}}},
        {"null end", period(2, {{"endTime", nullptr}})},
        {"icon that is no URL", period(2, {{"icon", "not a url"}})},
        {"icon as a number", period(2, {{"icon", 1}})},
        {"daytime as a string", period(2, {{"isDaytime", "true"}})},
        {"chance value as a string",
         period(2, {{"probabilityOfPrecipitation", {{"value", "30"}}}})},
        {"chance as a number", period(2, {{"probabilityOfPrecipitation", 30}})},
        {"unreadable period with a mistyped name",
         period(2, {{"startTime", "never"}, {"name", 1}})},
        {"period not an object", "Tonight"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A valid period comes first, so the failure shows that one mistyped neighbour discards
        // good periods too.
        EXPECT_EQ(decodingFailure([&] {
                      forecast(json::array({period(1), testCase.period}));
                  }),
                  "the forecast");
    }
    // These bodies break the document around the periods. An empty array of periods is valid, so
    // the last one fails only because updated is a number; a string that is no time would merely
    // leave the update time empty.
    for (const std::string body :
         {"", "{}", R"({"properties": {}})", R"({"properties": {"periods": null}})",
          R"({"properties": {"periods": {}}})",
          R"({"properties": {"periods": [], "updated": 5}})"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(decodingFailure([&] { NWSDecoding::forecast(body); }), "the forecast");
    }
}

TEST(NWSDecodingForecastTests, AChanceKeepsItsValueWhateverItsUnit) {
    // Neither the temperature unit nor the "X" flag has any effect here: 30 is neither converted
    // nor withheld.
    const json chance = {{"unitCode", "wmoUnit:degF"}, {"value", 30}, {"qualityControl", "X"}};
    EXPECT_EQ(forecast(json::array({period(1, {{"probabilityOfPrecipitation", chance}})}))
                  .periods.at(0)
                  .precipitationChance,
              30);
    // A null inside the chance object is an accepted way to say that there is no value, unlike the
    // string in the failure cases above.
    EXPECT_EQ(
        forecast(json::array({period(1, {{"probabilityOfPrecipitation", {{"value", nullptr}}}})}))
            .periods.at(0)
            .precipitationChance,
        std::nullopt);
}

// One row of the recorded table. An empty updatedUnix means that no update time may be found. With
// a count of 0 the test returns before it looks at first and last, so such rows leave them blank.
struct RecordedForecast {
    const char* file;
    std::optional<double> updatedUnix;
    std::size_t count;
    ForecastPeriod first;
    ForecastPeriod last;

    // GoogleTest finds this by argument-dependent lookup and prints the file name for a failing
    // parameter in place of the whole struct.
    friend void PrintTo(const RecordedForecast& recorded, std::ostream* out) {
        *out << recorded.file;
    }
};

Date at(double unixSeconds) {
    return Date::fromUnixSeconds(unixSeconds);
}
// Multiplies before dividing, as the expected value in AFullPeriod does. Results are compared
// without a tolerance, and another order of operations could round differently in the last digit.
double celsius(double fahrenheit) {
    return ((fahrenheit - 32) * 5) / 9;
}

using NWSDecodingRecordedForecastTests = RecordedDocumentCaseTest<RecordedForecast>;

TEST_P(NWSDecodingRecordedForecastTests, ReadsTheRecordedForecast) {
    const auto& expected = GetParam();
    const auto read = NWSDecoding::forecast(recorded(expected.file));
    // Once presence is known to match, the block below can dereference both optionals.
    ASSERT_EQ(read.updated.has_value(), expected.updatedUnix.has_value());
    if (read.updated) {
        EXPECT_EQ(read.updated->unixSeconds(), *expected.updatedUnix);
    }
    ASSERT_EQ(read.periods.size(), expected.count);
    // Calling front() or back() on an empty vector is undefined, so rows without periods must stop
    // here.
    if (expected.count == 0) {
        return;
    }
    const auto& first = read.periods.front();
    const auto& last = read.periods.back();
    // The long detailed texts are compared with the document's own.
    const auto periods = json::parse(recorded(expected.file))["properties"]["periods"];
    EXPECT_EQ(first.detailedForecast, periods.front()["detailedForecast"]);
    EXPECT_EQ(last.detailedForecast, periods.back()["detailedForecast"]);
    // The table leaves out the detailed text, which was compared just above, so it has to be
    // cleared before whole periods are compared. Taking the period by value keeps the decoded
    // forecast unchanged.
    auto withoutDetail = [](ForecastPeriod period) {
        period.detailedForecast.clear();
        return period;
    };
    EXPECT_EQ(withoutDetail(first), expected.first);
    EXPECT_EQ(withoutDetail(last), expected.last);
    // The recorded documents number their periods from 1 without gaps, so this also catches a
    // period lost or moved in the middle, which the checks of first and last would not see.
    for (std::size_t i = 0; i < read.periods.size(); ++i) {
        EXPECT_EQ(read.periods[i].number, static_cast<std::int64_t>(i + 1));
    }
}

// Ends are written as start plus length, or starts as end minus length, to make the duration
// visible: 7199 is one second short of two hours. Rows without a precipitationChance expect none
// to be read. The last two rows expect neither an update time nor any periods.
INSTANTIATE_TEST_SUITE_P(
    Documents, NWSDecodingRecordedForecastTests,
    ::testing::Values(
        RecordedForecast{
            "derived/wxgov_gridpoints_ALY_71,67_forecast_anchored-2026-07-17T20-44Z.json",
            1784315532,
            14,
            {.number = 1,
             .name = "This Afternoon",
             .start = at(1784320527),
             .end = at(1784320527 + 7199),
             .isDaytime = true,
             .temperatureC = celsius(85),
             .windSpeedText = "14 mph",
             .windDirectionText = "NW",
             .shortForecast = "Patchy Smoke",
             .precipitationChance = 3,
             .iconURL = "https://api.weather.gov/icons/land/day/smoke?size=medium"},
            {.number = 14,
             .name = "Tuesday Night",
             .start = at(1784846126),
             .end = at(1784846126 + 43200),
             .isDaytime = false,
             .temperatureC = celsius(63),
             .windSpeedText = "6 to 9 mph",
             .windDirectionText = "SW",
             .shortForecast = "Rain Showers Likely",
             .precipitationChance = 58,
             .iconURL = "https://api.weather.gov/icons/land/night/rain_showers,60?size=medium"}},
        RecordedForecast{
            "derived/wxgov_gridpoints_ALY_71,67_forecast_hourly_anchored-2026-07-17T20-44Z.json",
            1784315532,
            156,
            {.number = 1,
             .name = "",
             .start = at(1784320527),
             .end = at(1784320527 + 3599),
             .isDaytime = true,
             .temperatureC = celsius(83),
             .windSpeedText = "14 mph",
             .windDirectionText = "NW",
             .shortForecast = "Partly Sunny",
             .precipitationChance = 3,
             .iconURL = "https://api.weather.gov/icons/land/day/bkn?size=small"},
            {.number = 156,
             .name = "",
             .start = at(1784882126 - 3600),
             .end = at(1784882126),
             .isDaytime = false,
             .temperatureC = celsius(66),
             .windSpeedText = "6 mph",
             .windDirectionText = "SW",
             .shortForecast = "Chance Rain Showers",
             .precipitationChance = 39,
             .iconURL = "https://api.weather.gov/icons/land/night/rain_showers,40?size=small"}},
        RecordedForecast{
            "nws-api/niceweather_PUB_33,107_forecast_2022-05-13.json",
            1652456902,
            14,
            {.number = 1,
             .name = "Today",
             .start = at(1652461200),
             .end = at(1652461200 + 7 * 3600),
             .isDaytime = true,
             .temperatureC = celsius(36),
             .windSpeedText = "25 mph",
             .windDirectionText = "W",
             .shortForecast = "Sunny",
             .iconURL = "https://api.weather.gov/icons/land/day/wind_few?size=medium"},
            {.number = 14,
             .name = "Thursday Night",
             .start = at(1653048000 - 12 * 3600),
             .end = at(1653048000),
             .isDaytime = false,
             .temperatureC = celsius(29),
             .windSpeedText = "25 mph",
             .windDirectionText = "WSW",
             .shortForecast = "Partly Cloudy",
             .iconURL = "https://api.weather.gov/icons/land/night/wind_sct?size=medium"}},
        RecordedForecast{
            "nws-api/wxgov_gridpoints_ALY_71,67_forecast_RELDATES.json", std::nullopt, 0, {}, {}},
        RecordedForecast{"nws-api/wxgov_gridpoints_ALY_71,67_forecast_hourly_RELDATES.json",
                         std::nullopt,
                         0,
                         {},
                         {}}),
    RecordedFileName());

using NWSDecodingRecordedForecastListTests = RecordedDocumentTest;

// These documents have no table of expected values. The count from a separate parse of the same
// file shows that no period was dropped.
TEST_F(NWSDecodingRecordedForecastListTests, EveryRecordedForecastReads) {
    for (const char* file : {"nws-api/niceweather_PUB_33,107_forecast_hourly_2022-05-13.json",
                             "nws-api/pynws_gridpoints_forecast_us.json",
                             "nws-api/pynws_gridpoints_forecast_hourly_us.json"}) {
        SCOPED_TRACE(file);
        const auto read = NWSDecoding::forecast(recorded(file));
        const auto expected = json::parse(recorded(file))["properties"]["periods"].size();
        EXPECT_EQ(read.periods.size(), expected);
        EXPECT_TRUE(read.updated.has_value());
    }
}

} // namespace
} // namespace velmora
