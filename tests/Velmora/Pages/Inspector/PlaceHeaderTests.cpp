/*
 * Sets weather states on a PlaceHeader and checks its title, its observation block and its refresh
 * button. show() wraps a LocationWeather into inputs for the test place, and the header then picks
 * one of four outcomes for the block: nothing, the observation with its source line, a loading
 * message or a failure with a retry button. Both buttons report through the callback given at
 * construction, which here only counts. The clock is fixed at testNow, so texts don't depend on
 * when the tests run.
 */
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Pages/Inspector/PlaceHeader.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Analysis/WeatherMath.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <string>

namespace velmora {
namespace {

using test::failed;
using test::loaded;
using test::loading;
using test::testNow;

// Carries no wind, chill or station name, so a test that needs a feels-like line or a longer
// station text adds the field itself.
StationObservation observation() {
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.timestamp = testNow - 900;
    observation.textDescription = "Light Snow";
    observation.temperatureC = -2;
    return observation;
}

class PlaceHeaderTests : public testing::Test {
protected:
    // Declared before the header, whose callback writes to it through the captured fixture.
    int refreshes = 0;
    PlaceHeader header{[this] { ++refreshes; }, [] { return testNow; }};

    void show(LocationWeather weather, UnitPreferences units = UnitPreferences::us) {
        header.setInputs(test::inputsFor(std::move(weather), units));
    }
    bool shows(const char* name) const {
        return test::shows(header.findChild<QWidget*>(name), header);
    }
    InlineState* state() const { return test::child<InlineState>(header, "observationState"); }
    QToolButton* refreshButton() const { return test::child<QToolButton>(header, "refreshButton"); }
};

// The cases follow an order of precedence. A failed point with none known comes first and hides
// even a loaded observation. After that a known observation shows, whatever its reload is doing;
// then a load in progress; then the observation's own failure; and with none of these the block
// stays empty.
TEST_F(PlaceHeaderTests, ObservationBlockFollowsTheFirstRuleThatApplies) {
    enum class Block { nothing, observation, loading, failed };
    struct Case {
        const char* name;
        LocationWeather weather;
        Block block;
        std::string message;
    };
    // Used as the earlier value inside failed(offline, point): the point's check failed, but the
    // older point is still known.
    const auto point = loaded(test::pointOf("BUF"));
    const WeatherError offline = WeatherError::offline();
    const Case cases[] = {
        {"point failed and none known",
         test::weather()
             .point(failed<PointInfo>(WeatherError::http(503)))
             .observation(loaded(observation())),
         Block::failed,
         "The weather service is having trouble. HTTP 503. Velmora will try again automatically."},
        {"point failed after an earlier point: the observation shows",
         test::weather().point(failed(offline, point)).observation(loaded(observation())),
         Block::observation, ""},
        {"point failed after an earlier point, observation loading",
         test::weather().point(failed(offline, point)).observation(loading<StationObservation>()),
         Block::loading, "Getting the latest observation\u2026"},
        {"observation reloading keeps the older one",
         test::weather().point(point).observation(loading(loaded(observation()))),
         Block::observation, ""},
        {"point loading on the first load", test::weather().point(loading<PointInfo>()),
         Block::loading, "Getting the latest observation\u2026"},
        {"observation failed, none known",
         test::weather().point(point).observation(failed<StationObservation>(offline)),
         Block::failed, "No observation: You're offline"},
        {"a failed reload keeps the older observation",
         test::weather().point(point).observation(failed(offline, loaded(observation()))),
         Block::observation, ""},
        {"nothing loaded yet", {}, Block::nothing, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(c.weather);
        // The row and its source line appear together, so a value never shows without telling
        // where it came from.
        EXPECT_EQ(shows("observationRow"), c.block == Block::observation);
        EXPECT_EQ(shows("observationSource"), c.block == Block::observation);
        EXPECT_EQ(shows("observationState"), c.block == Block::loading || c.block == Block::failed);
        if (c.block == Block::loading || c.block == Block::failed) {
            // The message tells which load failed: a point's failure gives the general
            // explanation, an observation's the short "No observation" form.
            EXPECT_EQ(state()->content().message, c.message);
            EXPECT_EQ(state()->content().kind, c.block == Block::failed
                                                   ? InlineState::Kind::failed
                                                   : InlineState::Kind::loading);
            // Retry is offered for a failure only; while loading there is already a request under
            // way.
            EXPECT_EQ(test::shows(state()->findChild<QPushButton*>("retryButton"), *state()),
                      c.block == Block::failed);
        }
    }
}

TEST_F(PlaceHeaderTests, RetryAndRefreshButtonAskForALoad) {
    // The observation has to fail with none known, or the block would have no retry button to
    // click.
    show(test::weather()
             .point(loaded(test::pointOf("BUF")))
             .observation(failed<StationObservation>(WeatherError::timedOut())));
    state()->findChild<QPushButton*>("retryButton")->click();
    refreshButton()->click();
    // One click on each button, and both go through the same callback.
    EXPECT_EQ(refreshes, 2);
    // The accessible name includes the place, while the tooltip speaks of "this location".
    EXPECT_EQ(refreshButton()->accessibleName(), QStringLiteral("Refresh Buffalo"));
    EXPECT_EQ(refreshButton()->toolTip(), QStringLiteral("Refresh this location"));
}

TEST_F(PlaceHeaderTests, RefreshIsDisabledWhileAWatchedValueLoads) {
    // The lambdas capture nothing, so they convert to the plain function pointers of the array.
    const std::pair<const char*, void (*)(LocationWeather&)> cases[] = {
        {"point", [](LocationWeather& w) { w.point.isLoading = true; }},
        {"observation", [](LocationWeather& w) { w.observation.isLoading = true; }},
        {"forecast", [](LocationWeather& w) { w.forecast.isLoading = true; }},
        {"grid", [](LocationWeather& w) { w.grid.isLoading = true; }},
        {"alerts", [](LocationWeather& w) { w.alerts.isLoading = true; }},
    };
    for (const auto& [name, setLoading] : cases) {
        SCOPED_TRACE(name);
        // A fresh weather for each case, so that exactly one flag is up and each value is shown to
        // disable the button by itself.
        LocationWeather weather;
        setLoading(weather);
        show(weather);
        EXPECT_FALSE(refreshButton()->isEnabled());
    }
    // The hourly forecast isn't watched: the button stays usable while it alone loads.
    show(test::weather().hourly(loading<Forecast>()));
    EXPECT_TRUE(refreshButton()->isEnabled());
}

TEST_F(PlaceHeaderTests, ObservationRowShowsTemperatureConditionsAndFeelsLike) {
    struct Case {
        const char* name;
        StationObservation observation;
        UnitPreferences units;
        std::string temperature;
        std::string spokenTemperature;
        std::string conditions;
        std::optional<std::string> feelsLike;
        std::string tooltip;
    };
    StationObservation reported = observation();
    reported.windChillC = -12;
    StationObservation calculated = observation();
    // 30 km/h of wind at -2 °C is enough for a calculated chill, which is marked "(calculated)" in
    // the text and explained in the tooltip.
    calculated.windSpeedKmh = 30;
    StationObservation bare = observation();
    bare.temperatureC.reset();
    bare.textDescription.reset();
    // The expected text is computed with the same formula and formatter, so this test checks the
    // wording around the number, not the number. The optional can be dereferenced because the
    // observation has a temperature.
    const std::string calculatedChill =
        WeatherFormatter(UnitPreferences::us)
            .temperature(WeatherMath::feelsLike(calculated)->celsius, false);
    // The visible temperature leaves out the unit letter and the spoken one adds it: "28°" against
    // "Temperature 28°F". Without a reading both use the dash and no unit.
    const Case cases[] = {
        {"air temperature: no feels-like line", observation(), UnitPreferences::us, "28\u00B0",
         "Temperature 28\u00B0F", "Light Snow", std::nullopt, ""},
        {"reported wind chill", reported, UnitPreferences::us, "28\u00B0", "Temperature 28\u00B0F",
         "Light Snow", "Feels like 10\u00B0", "Wind chill reported by the station"},
        {"calculated wind chill", calculated, UnitPreferences::us, "28\u00B0",
         "Temperature 28\u00B0F", "Light Snow", "Feels like " + calculatedChill + " (calculated)",
         "Wind chill calculated from observed temperature and wind (NWS formula)"},
        {"celsius", observation(), UnitPreferences::metric, "-2\u00B0", "Temperature -2\u00B0C",
         "Light Snow", std::nullopt, ""},
        {"nothing reported", bare, UnitPreferences::us, "\u2014", "Temperature \u2014",
         "Conditions not reported", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        show(test::weather().observation(loaded(c.observation)), c.units);
        const auto* temperature = test::child<QLabel>(header, "temperature");
        EXPECT_EQ(temperature->text().toStdString(), c.temperature);
        EXPECT_EQ(temperature->accessibleName().toStdString(), c.spokenTemperature);
        EXPECT_EQ(test::labelText(header, "conditions"), c.conditions);
        const auto* feelsLike = test::child<QLabel>(header, "feelsLike");
        // With nothing but an air temperature the line is absent, since it would only repeat the
        // large figure.
        EXPECT_EQ(test::shows(feelsLike, header), c.feelsLike.has_value());
        if (c.feelsLike) {
            EXPECT_EQ(feelsLike->text().toStdString(), *c.feelsLike);
            EXPECT_EQ(feelsLike->toolTip().toStdString(), c.tooltip);
        }
    }
}

TEST_F(PlaceHeaderTests, SourceLineNamesTheStationAndCarriesTheFetchedRecord) {
    StationObservation observed = observation();
    observed.stationName = "Buffalo Airport";
    // Fetched a minute ago but observed 15 minutes ago, so the two times can't be confused below.
    // The last argument is the error that made this source a fallback.
    show(test::weather().observation(
        loaded(observed, testNow - 60, DataSource::nws, WeatherError::offline())));
    // A reference into the widget's content, read only before the next show(); afterwards the
    // content is fetched anew.
    const auto& line = test::child<SourceLine>(header, "observationSource")->content();
    EXPECT_EQ(line.kind, SourceLine::Kind::observed);
    // No distance follows, because this observation has no station coordinate.
    EXPECT_EQ(line.detail, "KBUF Buffalo Airport");
    // The line gives the time of the observation, not that of the fetch.
    EXPECT_EQ(line.time, observed.timestamp);
    EXPECT_EQ(line.timeZone, "America/New_York");
    EXPECT_EQ(line.dataKind, DataKind::observation);
    EXPECT_EQ(line.source, DataSource::nws);
    EXPECT_EQ(line.fallback, WeatherError::offline());

    show(test::weather().observation(loaded(observed, testNow, DataSource::sample)));
    EXPECT_EQ(test::child<SourceLine>(header, "observationSource")->content().source,
              DataSource::sample);
    // The second record has no fallback error, and the one from the first show must not linger.
    EXPECT_FALSE(test::child<SourceLine>(header, "observationSource")->content().fallback);
}

TEST_F(PlaceHeaderTests, StationTextAddsNameAndDistanceWhenKnown) {
    // 9.6 km due north of the place.
    const Coordinate nineKilometresNorth{test::buffalo.latitude + 9600 / 111194.93,
                                         test::buffalo.longitude};
    struct Case {
        const char* name;
        std::optional<std::string> stationName;
        std::optional<Coordinate> coordinate;
        UnitPreferences::Length length;
        std::string text;
    };
    // 9.6 km is 5.97 miles, shown as 6 mi, or 10 km when rounded. The length preference alone
    // picks the unit. Without a name the distance follows the station ID directly after the comma.
    const Case cases[] = {
        {"name and distance in miles", "Buffalo Airport", nineKilometresNorth,
         UnitPreferences::Length::inches, "KBUF Buffalo Airport, 6 mi away"},
        {"metric lengths: kilometres", "Buffalo Airport", nineKilometresNorth,
         UnitPreferences::Length::metric, "KBUF Buffalo Airport, 10 km away"},
        {"no coordinate: no distance", "Buffalo Airport", std::nullopt,
         UnitPreferences::Length::inches, "KBUF Buffalo Airport"},
        {"no name", std::nullopt, nineKilometresNorth, UnitPreferences::Length::inches,
         "KBUF, 6 mi away"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StationObservation station = observation();
        station.stationName = c.stationName;
        station.stationCoordinate = c.coordinate;
        // A static function of the observation, the place's coordinate and the length unit, so no
        // header has to be filled first.
        EXPECT_EQ(PlaceHeader::stationText(station, test::buffalo, c.length), c.text);
    }
}

TEST_F(PlaceHeaderTests, TitleShowsNameAndSubtitle) {
    SavedLocation place = test::testPlace("Orchard Park");
    place.subtitle = "Erie County, NY";
    // The inputs are built directly here, because this place, unlike the one from inputsFor(), has
    // a subtitle.
    header.setInputs(DetailInputs(place, {}, UnitPreferences::us, testNow));
    EXPECT_EQ(test::labelText(header, "name"), "Orchard Park");
    EXPECT_EQ(test::labelText(header, "subtitle"), "Erie County, NY");
    EXPECT_TRUE(shows("subtitle"));

    // The same header now gets a place without a subtitle; the label must be hidden and not keep
    // the county of the earlier place.
    header.setInputs(test::inputsFor({}));
    EXPECT_FALSE(shows("subtitle"));
}

} // namespace
} // namespace velmora
