#include "Velmora/Pages/Inspector/ForecastRow.h"
#include "Velmora/Pages/Inspector/LocationDetail.h"
#include "Velmora/Support/Palettes.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/SectionBuilds.h"
#include "Velmora/Support/WeatherStates.h"

#include <QToolButton>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::failed;
using test::loaded;
using test::loading;
using test::testNow;
using Names = test::SectionNames;
using Alerts = std::vector<WeatherAlert>;

StationObservation observation(double celsius) {
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.timestamp = testNow - 900;
    observation.textDescription = "Light Snow";
    observation.temperatureC = celsius;
    observation.windSpeedKmh = 20;
    observation.windDirectionDegrees = 250;
    return observation;
}

// `count` periods of `seconds` each, the first begun half an hour ago.
Forecast periods(int count, double seconds) {
    Forecast forecast;
    forecast.updated = testNow - 3600;
    for (int k = 0; k < count; ++k) {
        const Date start = testNow - 1800 + seconds * static_cast<double>(k);
        forecast.periods.push_back(ForecastPeriod{.number = k + 1,
                                                  .name = "Period " + std::to_string(k + 1),
                                                  .start = start,
                                                  .end = start + seconds,
                                                  .temperatureC = -2,
                                                  .shortForecast = "Snow",
                                                  .detailedForecast = "Snow, heavy at times.",
                                                  .precipitationChance = 80});
    }
    return forecast;
}

GridForecast grid() {
    GridForecast grid;
    grid.updated = testNow - 3600;
    grid.snowfallAmount.values = {{DateInterval{testNow, 172800}, 254}};
    return grid;
}

// Every value of the place loaded at `testNow`, with one alert in force for two hours.
LocationWeather everythingLoaded() {
    return test::weather()
        .point(loaded(test::pointOf("BUF")))
        .observation(loaded(observation(-2)))
        .forecast(loaded(periods(3, 43200)))
        .hourly(loaded(periods(12, 3600)))
        .grid(loaded(grid()))
        .alerts(loaded(
            Alerts{test::activeAlert("warning", "Lake Effect Snow Warning", testNow + 7200)}));
}

class LocationDetailTests : public testing::Test {
protected:
    // `testNow` is the first second of a minute.
    Date clockNow = testNow;
    LocationDetail detail{{.refresh = [] {}, .presentAlert = [](const WeatherAlert&) {}},
                          [this] { return clockNow; }};
    SavedLocation place = test::testPlace();
    LocationWeather weather = everythingLoaded();

    // Hands the view the place and `weather` as at the clock's time.
    void show(UnitPreferences units = UnitPreferences::us) {
        detail.setInputs(place, weather, units, clockNow);
    }
    // The sections that `change` builds again, followed by a show of the place.
    Names builtBy(const std::function<void()>& change) {
        return test::sectionsBuiltBy(detail, [&] {
            change();
            show();
        });
    }
    std::string shownText(const char* label) const { return test::labelText(detail, label); }
};

TEST_F(LocationDetailTests, TheFirstBuildBuildsEverySection) {
    EXPECT_EQ(builtBy([] {}), test::allSections());
    EXPECT_EQ(shownText("name"), "Buffalo");
}

TEST_F(LocationDetailTests, ALoadedValueBuildsOnlyTheSectionsShowingIt) {
    weather.forecast = loading<Forecast>();
    weather.grid = loading<GridForecast>();
    show();
    auto* refresh = test::child<QToolButton>(detail, "refreshButton");
    EXPECT_FALSE(refresh->isEnabled());

    // The forecast arrives while the grid still loads, so the place is still loading.
    EXPECT_EQ(builtBy([&] { weather.forecast = loaded(periods(3, 43200)); }), Names{"forecast"});
    EXPECT_EQ(detail.findChildren<ForecastRow*>().size(), 3);

    // The last load ends: the header's refresh button takes clicks again.
    EXPECT_EQ(builtBy([&] { weather.grid = loaded(grid()); }), (Names{"header", "snow"}));
    EXPECT_TRUE(refresh->isEnabled());

    EXPECT_EQ(builtBy([] {}), Names{});

    EXPECT_EQ(builtBy([&] { weather.observation = loaded(observation(-5), testNow + 10); }),
              (Names{"header", "observedNow"}));
    EXPECT_EQ(shownText("temperature"), "23\u00B0");

    // The same hours fetched again: the source line tells of the new fetch.
    EXPECT_EQ(builtBy([&] { weather.hourly = loaded(periods(12, 3600), testNow + 20); }),
              Names{"hourly"});

    // A failed check keeps the alert, and records the failure.
    EXPECT_EQ(builtBy([&] { weather.alerts = failed(WeatherError::offline(), weather.alerts); }),
              Names{"alerts"});

    // The office shows in the snow and forecast source lines; the header shows the point's
    // failure.
    EXPECT_EQ(builtBy([&] { weather.point = loaded(test::pointOf("BGM")); }),
              (Names{"header", "snow", "forecast"}));
}

TEST_F(LocationDetailTests, ThePlaceShowsOnlyInTheHeader) {
    show();
    EXPECT_EQ(builtBy([&] { place.name = "Buffalo, NY"; }), Names{"header"});
    EXPECT_EQ(shownText("name"), "Buffalo, NY");
}

TEST_F(LocationDetailTests, OtherUnitsBuildEverySectionShowingValues) {
    show();
    EXPECT_EQ(test::sectionsBuiltBy(detail, [&] { show(UnitPreferences::metric); }),
              (Names{"header", "observedNow", "snow", "hourly", "forecast"}));
    EXPECT_EQ(shownText("temperature"), "-2\u00B0");
}

TEST_F(LocationDetailTests, ANewMinuteBuildsTheSectionsCountingFromNow) {
    weather.alerts =
        loaded(Alerts{test::activeAlert("warning", "Lake Effect Snow Warning", testNow + 90)});
    show();
    const Names countingFromNow{"alerts", "snow", "hourly", "forecast"};

    EXPECT_EQ(builtBy([&] { clockNow = testNow + 59; }), Names{});
    EXPECT_EQ(builtBy([&] { clockNow = testNow + 60; }), countingFromNow);
    EXPECT_NE(detail.findChild<QWidget*>("alertRow"), nullptr);
    EXPECT_EQ(builtBy([&] { clockNow = testNow + 100; }), Names{});

    // The alert has ended, and the age of the check counts on.
    EXPECT_EQ(builtBy([&] { clockNow = testNow + 120; }), countingFromNow);
    EXPECT_EQ(detail.findChild<QWidget*>("alertRow"), nullptr);
    EXPECT_EQ(shownText("noAlertsText"), "No active alerts \u00B7 checked 2 min ago");
}

// Source lines redraw themselves on a palette change; "Observed now" has none.
TEST_F(LocationDetailTests, APaletteChangeBuildsEverySection) {
    show();
    EXPECT_EQ(test::sectionsBuiltBy(detail, [&] { detail.setPalette(test::darkPalette()); }),
              test::allSections());
}

TEST_F(LocationDetailTests, AnotherPlaceBuildsEverySection) {
    show();
    EXPECT_EQ(builtBy([&] {
                  place = test::testPlace("Rochester", Coordinate{43.1566, -77.6088});
              }),
              test::allSections());
    EXPECT_EQ(shownText("name"), "Rochester");
}

} // namespace
} // namespace velmora
