/*
 * Checks how a series of timed values answers three questions: the value at an instant, the total
 * over a window and the maximum over a window. It then checks how a forecast built on such series
 * sums snowfall and passes through JSON. Times are offsets from one fixed date, so each case reads
 * as a small timeline. The total is strict and gives nothing when more than 60 seconds of the
 * window are uncovered or an overlapping interval has no value, while the maximum skips missing
 * values and needs just a positive overlap. Snowfall inherits the total's rules.
 */
#include "ZodezudArir/Models/GridForecast.h"
#include "ZodezudArir/Models/GridSeries.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace velmora {
namespace {

constexpr double hour = 3600;
const Date t0(758644200);

IntervalValue entry(double startHours, double lengthHours, std::optional<double> value) {
    return IntervalValue{DateInterval{t0 + startHours * hour, lengthHours * hour}, value};
}

// The start is in hours but the length is in seconds, unlike entry, so that a window can miss or
// pass an interval's end by a few seconds.
DateInterval window(double startHours, double lengthSeconds) {
    return DateInterval{t0 + startHours * hour, lengthSeconds};
}

TEST(GridSeriesTests, EmptySeriesHasNoValueNoMaximumAndATotalOnlyForShortWindows) {
    const GridSeries empty;
    for (const double offset : {-1.0, 0.0, 5.0}) {
        EXPECT_FALSE(empty.value(t0 + offset));
        EXPECT_FALSE(empty.maximum(window(offset, 3600)));
    }
    // With no intervals the whole window is uncovered, so these lines show the tolerance alone: 60
    // s without cover still gives a total of 0, and 61 s gives none.
    EXPECT_EQ(empty.accumulation(window(0, 0)), 0.0);
    EXPECT_EQ(empty.accumulation(window(0, 60)), 0.0);
    EXPECT_FALSE(empty.accumulation(window(0, 61)));
}

TEST(GridSeriesTests, AccumulationProratesPartlyCoveredIntervals) {
    const GridSeries sixHours{{entry(0, 6, 12)}};
    const struct {
        const char* name;
        DateInterval window;
        std::optional<double> total;
    } cases[] = {
        {"the whole interval", window(0, 6 * hour), 12.0},
        {"its first 3 hours", window(0, 3 * hour), 6.0},
        {"its last hour", window(5, hour), 2.0},
        {"9 hours from its start (3 h uncovered)", window(0, 9 * hour), std::nullopt},
        {"6 hours plus 60 s", window(0, 6 * hour + 60), 12.0},
        {"6 hours plus 61 s", window(0, 6 * hour + 61), std::nullopt},
        {"from its end, 60 s long", window(6, 60), 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sixHours.accumulation(c.window), c.total);
    }
}

TEST(GridSeriesTests, DayWindowMayFallShortByOneMinuteAtMost) {
    // The tolerance stays at 60 s however long the window is, and the total of 10 is not scaled up
    // to make good the missing minute.
    const double day = 24 * hour;
    const GridSeries nearlyADay{{IntervalValue{window(0, day - 60), 10.0}}};
    EXPECT_EQ(nearlyADay.accumulation(window(0, day)), 10.0);
    const GridSeries shortOfADay{{IntervalValue{window(0, day - 61), 10.0}}};
    EXPECT_FALSE(shortOfADay.accumulation(window(0, day)));
}

TEST(GridSeriesTests, MaximumTakesOverlappingValuesWholeAndNeedsAPositiveOverlap) {
    const GridSeries sixHours{{entry(0, 6, 12)}};
    // Just half an hour overlaps here, yet the value counts as 12 and not as 1, since a maximum is
    // not prorated. On the next line an overlap of one second is enough.
    EXPECT_EQ(sixHours.maximum(window(5.5, 24 * hour)), 12.0);
    EXPECT_EQ(sixHours.maximum(window(-1, hour + 1)), 12.0);
    EXPECT_FALSE(sixHours.maximum(window(6, hour)));  // touches its end only
    EXPECT_FALSE(sixHours.maximum(window(-1, hour))); // touches its start only
    EXPECT_FALSE(sixHours.maximum(window(3, 0)));     // a window of length zero
}

TEST(GridSeriesTests, AbsentValueSpoilsTheTotalButNotTheMaximumUnlessItOnlyTouches) {
    // The window ends at hour 6, so the 9 merely touches it and the maximum is 4. The empty middle
    // interval lies inside the window and leaves the total unknown.
    const GridSeries overlapping{{entry(0, 3, 4), entry(3, 3, std::nullopt), entry(6, 3, 9)}};
    EXPECT_FALSE(overlapping.accumulation(window(0, 6 * hour)));
    EXPECT_EQ(overlapping.maximum(window(0, 6 * hour)), 4.0);

    // The interval without a value ends exactly where the window starts. A zero overlap must not
    // count, or the total would be lost here too.
    const GridSeries endingAtStart{{entry(-3, 3, std::nullopt), entry(0, 3, 4)}};
    EXPECT_EQ(endingAtStart.accumulation(window(0, 3 * hour)), 4.0);
    EXPECT_EQ(endingAtStart.maximum(window(0, 3 * hour)), 4.0);
}

TEST(GridSeriesTests, ValueAtIncludesTheStartExcludesTheEndAndTakesTheFirstStored) {
    const GridSeries adjacent{{entry(0, 1, 1), entry(1, 1, 2)}};
    const struct {
        double seconds;
        std::optional<double> value;
    } cases[] = {
        {-1, std::nullopt}, {0, 1.0}, {hour - 0.5, 1.0}, {hour, 2.0}, {2 * hour, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(adjacent.value(t0 + c.seconds), c.value);
    }

    // The first stored interval that holds the instant decides, even when it has no value. The 5
    // also covers t0 + 60 but is not used as a substitute.
    const GridSeries firstHasNoValue{{entry(0, 2, std::nullopt), entry(0, 1, 5)}};
    EXPECT_FALSE(firstHasNoValue.value(t0 + 60));
    const GridSeries bothHold{{entry(0, 2, 7), entry(0, 1, 5)}};
    EXPECT_EQ(bothHold.value(t0 + 60), 7.0);
}

TEST(GridSeriesTests, OrderDoesNotChangeTotalOrMaximumButDuplicatesCountTwice) {
    std::vector<IntervalValue> values = {entry(0, 1, 0.3), entry(1, 2, 1.7), entry(3, 3, 2.9),
                                         entry(6, 1, 0.1)};
    // The window runs from 0.5 h to 6.5 h and so cuts the first and last entries in half: 0.15 +
    // 1.7 + 2.9 + 0.05 = 4.8. Adding in another order may round differently, hence the near
    // comparison of the totals below.
    const DateInterval sevenHours = window(0.5, 6 * hour);
    const GridSeries sorted{values};
    std::reverse(values.begin(), values.end());
    const GridSeries reversed{values};
    // The next line dereferences both optionals, so the test must stop here if there is no total.
    ASSERT_TRUE(sorted.accumulation(sevenHours));
    EXPECT_DOUBLE_EQ(*sorted.accumulation(sevenHours), *reversed.accumulation(sevenHours));
    EXPECT_EQ(sorted.maximum(sevenHours), reversed.maximum(sevenHours));

    const GridSeries twice{{entry(0, 6, 12), entry(0, 6, 12)}};
    EXPECT_EQ(twice.accumulation(window(0, 6 * hour)), 24.0);
}

TEST(GridSeriesTests, IntervalShorterThanOneSecondCountsAsOneSecondLong) {
    // The overlap of 0.5 s is divided by a length of 1 s, giving 2 * 0.5 / 1 = 1; dividing by the
    // true length would give 2. The other 9.5 s of the window fall within the tolerance.
    const GridSeries instant{{IntervalValue{DateInterval{t0, 0.5}, 2.0}}};
    EXPECT_EQ(instant.accumulation(window(0, 10)), 1.0);
}

TEST(GridForecastTests, SnowfallIsTheAccumulationOfSnowOverTheGivenHours) {
    GridForecast forecast;
    forecast.snowfallAmount = GridSeries{{entry(0, 12, 30), entry(12, 12, 10), entry(24, 6, 3)}};
    EXPECT_EQ(forecast.snowfall(t0, 24),
              forecast.snowfallAmount.accumulation(DateInterval{t0, 86400}));
    EXPECT_EQ(forecast.snowfall(t0, 24), 40.0);
    EXPECT_EQ(forecast.snowfall(t0 + 6 * hour, 0), 0.0);
    EXPECT_EQ(GridForecast{}.snowfall(t0, 0), 0.0);
    // The entries cover 30 of the 48 hours, so 18 hours are uncovered and there is no sum. A
    // negative number of hours gives none either, whereas zero hours give 0.
    EXPECT_FALSE(forecast.snowfall(t0, 48));
    EXPECT_FALSE(forecast.snowfall(t0, -1));
}

TEST(GridForecastTests, JSONFormRoundTripsAndRequiresEverySeries) {
    GridForecast forecast;
    forecast.updated = Date(758640000);
    forecast.windGust = GridSeries{{entry(0, 1, 48.2), entry(1, 1, std::nullopt)}};
    const nlohmann::json json = forecast;
    // An absent value is written by leaving its key out, not as null. The round trip below must
    // bring it back as an empty optional.
    EXPECT_FALSE(json.at("windGust").at("values").at(1).contains("value"));
    EXPECT_EQ(nlohmann::json::parse(json.dump()).get<GridForecast>(), forecast);

    nlohmann::json withoutSeries = json;
    withoutSeries.erase("snowfallAmount");
    EXPECT_THROW((void)withoutSeries.get<GridForecast>(), nlohmann::json::exception);
    nlohmann::json withoutInterval = json;
    withoutInterval["windGust"]["values"][0].erase("interval");
    EXPECT_THROW((void)withoutInterval.get<GridForecast>(), nlohmann::json::exception);
}

// A negative length describes no interval; reading one must fail rather than make one.
TEST(GridForecastTests, IntervalWithANegativeDurationFailsToRead) {
    // The text is well-formed JSON and parses outside the expectation, so the exception has to
    // come from the conversion to DateInterval.
    const auto json = nlohmann::json::parse(R"({"start": 0, "duration": -1})");
    EXPECT_THROW((void)json.get<DateInterval>(), nlohmann::json::exception);
}

} // namespace
} // namespace velmora
