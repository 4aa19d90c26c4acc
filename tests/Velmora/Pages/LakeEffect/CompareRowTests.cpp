/*
 * Checks how a comparison row is built from a place and its weather, and which numbers it sorts
 * by. Saved places go through `saved`, which picks the alert and the error itself and sums
 * snowfall from the gridded series; built-in places go through `builtIn`, which takes over the
 * ranked alerts, loading state and error it is given. Values that are missing stay empty in the
 * row and turn into low sentinels only in the sort methods. Times are relative to the fixed
 * `testNow`, so results don't depend on the clock.
 */
#include "Velmora/Pages/LakeEffect/CompareRow.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Models/RegionalPlace.h"

#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Finds a built-in place by its exact name. An unknown name throws, so a misspelt or renamed place
// fails the test at once instead of testing another place.
const RegionalPlace& builtIn(const std::string& name) {
    for (const RegionalPlace& place : RegionalPlace::westernNewYork()) {
        if (place.name == name) {
            return place;
        }
    }
    throw std::out_of_range(name);
}

// Snowfall of `mmPerHour` in hourly intervals from `start` for `hours` hours.
GridForecast hourlySnow(Date start, int hours, double mmPerHour) {
    // The intervals follow each other without gaps, and each value is the amount for its whole
    // hour, so 24 hours at 2 add up to 48.
    GridForecast grid;
    for (int hour = 0; hour < hours; ++hour) {
        grid.snowfallAmount.values.push_back({{start + hour * 3600.0, 3600}, mmPerHour});
    }
    return grid;
}

// Builds a reading taken ten minutes before `testNow`. Only the three values that the rows sort by
// can be left out; station and wind direction are fixed.
StationObservation observation(std::optional<double> speed, std::optional<double> gust,
                               std::optional<double> temperature) {
    StationObservation value;
    value.stationID = "KBUF";
    value.timestamp = testNow - 600;
    value.windDirectionDegrees = 250;
    value.windSpeedKmh = speed;
    value.windGustKmh = gust;
    value.temperatureC = temperature;
    return value;
}

TEST(CompareRowTests, SavedRowTakesItsIdNameAndValuesFromThePlace) {
    const SavedLocation place = testPlace("Buffalo");
    // The watch is listed first on purpose: a row that took the first alert without ranking would
    // show the watch and fail below.
    WeatherAlert watch = activeAlert("w", "Winter Storm Watch");
    WeatherAlert warning = activeAlert("l", "Lake Effect Snow Warning");
    const LocationWeather weather =
        WeatherBuilder()
            .observation(loaded(observation(20, std::nullopt, -3), testNow, DataSource::nws,
                                WeatherError::timedOut()))
            .alerts(loaded(std::vector<WeatherAlert>{watch, warning}));
    const CompareRow row = CompareRow::saved(place, weather, testNow);
    // The prefix keeps a saved place apart from a built-in row of the same name, whose id is the
    // bare name.
    EXPECT_EQ(row.id, "saved-" + place.id.uuidString());
    EXPECT_EQ(row.name, "Buffalo");
    EXPECT_EQ(row.area, "My location");
    EXPECT_TRUE(row.isSaved);
    EXPECT_FALSE(row.isLoading);
    ASSERT_TRUE(row.alert);
    EXPECT_EQ(row.alert->event, "Lake Effect Snow Warning"); // ranked, not the first listed
    // A saved copy counts as fetched and its failure is the row's.
    ASSERT_TRUE(row.observation);
    EXPECT_EQ(row.error, WeatherError::timedOut());
}

TEST(CompareRowTests, SavedRowNamesTheFailureThatLeftItsValuesOut) {
    struct Case {
        const char* name;
        LocationWeather weather;
        std::optional<WeatherError> error;
    };
    // The order of precedence shows in the second case: observation and alerts both failed, and
    // the observation's timeout wins over the 503. The alerts' error appears once the observation
    // has loaded, and a failed point lookup is reported when nothing else was fetched. An empty
    // alert list that loaded is no failure.
    const Case cases[] = {
        {"nothing failed", WeatherBuilder().alerts(loaded(std::vector<WeatherAlert>{})),
         std::nullopt},
        {"observation first",
         WeatherBuilder()
             .observation(failed<StationObservation>(WeatherError::timedOut()))
             .alerts(failed<std::vector<WeatherAlert>>(WeatherError::http(503))),
         WeatherError::timedOut()},
        {"point lookup", WeatherBuilder().point(failed<PointInfo>(WeatherError::offline())),
         WeatherError::offline()},
        {"alerts that could not be read",
         WeatherBuilder()
             .observation(loaded(StationObservation{}))
             .alerts(failed<std::vector<WeatherAlert>>(WeatherError::http(503))),
         WeatherError::http(503)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareRow::saved(testPlace(), c.weather, testNow).error, c.error);
    }
}

TEST(CompareRowTests, BuiltInRowIsKeyedByNameAndShowsItsAreaAndCounty) {
    RegionalWeather weather;
    weather.alerts = {activeAlert("b", "Winter Weather Advisory"),
                      activeAlert("a", "Lake Effect Snow Warning")};
    // Loading and a previous error can hold at the same time, and the row has to carry both.
    weather.isLoading = true;
    weather.error = WeatherError::offline();
    const CompareRow row = CompareRow::builtIn(builtIn("Hamburg"), &weather, testNow);
    EXPECT_EQ(row.id, "Hamburg");
    EXPECT_EQ(row.area, "Southtowns \u00b7 Erie Co.");
    EXPECT_FALSE(row.isSaved);
    EXPECT_TRUE(row.isLoading);
    EXPECT_EQ(row.error, WeatherError::offline());
    ASSERT_TRUE(row.alert);
    // The model stores the list ranked; the row takes its first alert as it stands.
    EXPECT_EQ(row.alert->event, "Winter Weather Advisory");

    // A null weather pointer is allowed and stands for a place with nothing fetched yet: name and
    // area still come from the place, the rest stays empty.
    const CompareRow empty = CompareRow::builtIn(builtIn("Ellicottville"), nullptr, testNow);
    EXPECT_EQ(empty.area, "Snowbelt & Ski Country \u00b7 Cattaraugus Co.");
    EXPECT_FALSE(empty.isLoading);
    EXPECT_FALSE(empty.observation || empty.grid || empty.alert || empty.error);
}

TEST(CompareRowTests, MissingValuesSortBelowEveryRealValue) {
    struct Case {
        const char* name;
        std::optional<StationObservation> observation;
        double wind, gust, temperature;
    };
    // Zero is a real reading, so calm wind must sort above a missing one at -1. Temperature needs
    // a much lower sentinel, because -1 or -12.5 degrees are ordinary values that would tie with
    // or fall below -1.
    const Case cases[] = {
        {"no observation", std::nullopt, -1, -1, -999},
        {"observation without values", observation(std::nullopt, std::nullopt, std::nullopt), -1,
         -1, -999},
        {"calm and freezing", observation(0, 0, 0), 0, 0, 0},
        {"full", observation(20, 35, -12.5), 20, 35, -12.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompareRow row;
        row.observation = c.observation;
        EXPECT_EQ(row.windSort(), c.wind);
        EXPECT_EQ(row.gustSort(), c.gust);
        EXPECT_EQ(row.tempSort(), c.temperature);
        // The row was given no snowfall and no alert, so these sentinels hold in each case
        // whatever the observation says.
        EXPECT_EQ(row.snow24Sort(), -1);
        EXPECT_EQ(row.snow48Sort(), -1);
        EXPECT_EQ(row.alertSort(), -999);
    }
}

TEST(CompareRowTests, AlertSortIsMinusTheHazardPriority) {
    CompareRow tornado;
    tornado.alert = activeAlert("t", "Tornado Warning");
    CompareRow lakeEffect;
    lakeEffect.alert = activeAlert("l", "Lake Effect Snow Warning");
    // A smaller priority number is the more urgent hazard. Negated, priority 2 sorts above
    // priority 27, and both stay above the -999 of a row without an alert.
    EXPECT_EQ(tornado.alertSort(), -2);
    EXPECT_EQ(lakeEffect.alertSort(), -27);
}

TEST(CompareRowTests, SnowWindowsAreSummedFromTheGriddedSeries) {
    struct Case {
        const char* name;
        GridForecast grid;
        std::optional<double> snow24;
        std::optional<double> snow24to48;
    };
    // These two lie on either side of the tolerance for a series that ends early: 30 seconds short
    // still counts as a full day, 120 seconds short does not.
    GridForecast shortBy30s = hourlySnow(testNow, 24, 2);
    shortBy30s.snowfallAmount.values.back().interval.duration -= 30;
    GridForecast shortBy120s = hourlySnow(testNow, 24, 2);
    shortBy120s.snowfallAmount.values.back().interval.duration -= 120;
    GridForecast withGap = hourlySnow(testNow, 48, 1);
    // Index 30 is the hour from 30 to 31, so only the second window loses its value. It must come
    // out empty, since a sum of 23 would pass for a complete day.
    withGap.snowfallAmount.values[30].value.reset();
    // The early series checks that hours crossing a window edge count in part: each window takes
    // half of its first and last hour and 23 whole ones, 1 + 23 × 2 + 1 = 48. It has 49 hours so
    // that it still reaches past the end of the second window.
    const Case cases[] = {
        {"two full days", hourlySnow(testNow, 48, 1), 24, 24},
        // The last hour is prorated over what it covers: 23 × 2 + 2 × 3570 / 3570.
        {"ends 30 s short", shortBy30s, 48, std::nullopt},
        {"ends 2 min short", shortBy120s, std::nullopt, std::nullopt},
        {"starts half an hour early", hourlySnow(testNow - 1800, 49, 2), 48, 48},
        {"an hour without a value", withGap, 24, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LocationWeather weather = WeatherBuilder().grid(loaded(c.grid));
        const CompareRow row = CompareRow::saved(testPlace(), weather, testNow);
        // Presence is compared first and ends the test on a mismatch, because the lines below
        // dereference the row's value whenever one is expected.
        ASSERT_EQ(row.snow24.has_value(), c.snow24.has_value());
        if (c.snow24) {
            EXPECT_NEAR(*row.snow24, *c.snow24, 1e-9);
        }
        ASSERT_EQ(row.snow24to48.has_value(), c.snow24to48.has_value());
        if (c.snow24to48) {
            EXPECT_NEAR(*row.snow24to48, *c.snow24to48, 1e-9);
        }
    }
    // Without a grid both windows stay empty; a zero would claim that no snow is forecast.
    const CompareRow noGrid = CompareRow::saved(testPlace(), LocationWeather(), testNow);
    EXPECT_FALSE(noGrid.snow24 || noGrid.snow24to48);
}

} // namespace
} // namespace velmora::test
