/*
 * Hands LocationRow::make weather states put together by hand and compares the plain values it
 * returns, with no widget and no real clock. observedAgo() makes an observation of a given age,
 * loaded(), loading() and failed() wrap it into a load state, and rowFor() passes the result on
 * with testNow as the present. Each test is a table about one part of the row: the trailing item,
 * the status line, staleness, and the text for accessibility.
 */
#include "Velmora/Window/LocationRow.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Models/HazardStyle.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::activeAlert;
using test::failed;
using test::loaded;
using test::loading;
using test::testNow;
using Alerts = std::vector<WeatherAlert>;

// The age counts back from testNow, the same instant rowFor() passes as the present, so ages are
// exact. The -2 °C is 28.4 °F, which the row shows as 28.
StationObservation observedAgo(double seconds) {
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.timestamp = testNow - seconds;
    observation.textDescription = "Light Snow";
    observation.temperatureC = -2;
    return observation;
}

LocationRow rowFor(const LocationWeather& weather, UnitPreferences units = UnitPreferences::us) {
    return LocationRow::make(test::testPlace(), weather, units, testNow);
}

TEST(LocationRowTests, TrailingItemIsTheTemperatureOrASpinnerWhileLoadingWithoutOne) {
    struct Case {
        const char* name;
        LocationWeather weather;
        bool spinner;
        std::string temperature;
    };
    // 600 s is far below the 9000 s at which an observation turns stale, so no row of this table
    // is stale.
    const auto observation = loaded(observedAgo(600));
    StationObservation noTemperature = observedAgo(600);
    noTemperature.temperatureC.reset();
    // The spinner needs both a missing temperature and a load that could bring one: loading the
    // point shows it, loading the hourly forecast alone does not. In the reloading row the earlier
    // observation is carried inside the loading state, so its temperature stays on show.
    const Case cases[] = {
        {"first load running", test::weather().point(loading<PointInfo>()), true, "\u2014"},
        {"nothing loading", test::weather(), false, "\u2014"},
        {"only the hourly forecast loading", test::weather().hourly(loading<Forecast>()), false,
         "\u2014"},
        {"reloading keeps the temperature",
         test::weather().observation(loading(observation)).alerts(loading<Alerts>()), false,
         "28\u00B0"},
        {"observation without temperature", test::weather().observation(loaded(noTemperature)),
         false, "\u2014"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LocationRow row = rowFor(c.weather);
        EXPECT_EQ(row.showsSpinner, c.spinner);
        EXPECT_EQ(row.temperature, c.temperature);
        EXPECT_FALSE(row.isStale);
    }
    // The same observation in metric units shows the stored -2 without conversion.
    EXPECT_EQ(rowFor(test::weather().observation(observation), UnitPreferences::metric).temperature,
              "-2\u00B0");
}

TEST(LocationRowTests, StatusLinePrefersTheAlertThenTheConditionsThenTheFailure) {
    struct Case {
        const char* name;
        LocationWeather weather;
        LocationRow::Status status;
        std::string text;
    };
    const WeatherAlert warning = activeAlert("warning", "Lake Effect Snow Warning");
    // Ended one second before testNow.
    const WeatherAlert expired = activeAlert("expired", "Winter Storm Warning", testNow - 1);
    WeatherAlert cancelled = activeAlert("cancelled", "Winter Storm Warning");
    // Its time has not run out, so the message type alone has to keep it off the row.
    cancelled.messageType = "Cancel";
    WeatherAlert update = activeAlert("update", "Winter Weather Advisory");
    // Refers to the first alert by its id, so the string must match the one given to activeAlert
    // above.
    update.references = {"warning"};
    const auto described = loaded(observedAgo(600));
    StationObservation undescribed = observedAgo(600);
    // Keeps the temperature but leaves the status line without conditions to show.
    undescribed.textDescription.reset();
    // The two errors read differently, so the text of a row tells which failure was picked.
    const WeatherError http = WeatherError::http(503);
    const WeatherError offline = WeatherError::offline();
    // The rows go down the ranking: a current alert, then conditions, then the point's failure,
    // then the observation's, then nothing. A failed load can still carry an earlier observation,
    // as in "conditions over a failure", and its description then outranks both errors.
    const Case cases[] = {
        {"alert over conditions",
         test::weather().observation(described).alerts(loaded(Alerts{warning})),
         LocationRow::Status::alert, "Lake Effect Snow Warning"},
        {"expired and cancelled alerts are not shown",
         test::weather().observation(described).alerts(loaded(Alerts{expired, cancelled})),
         LocationRow::Status::conditions, "Light Snow"},
        {"a superseded alert gives way to its update",
         test::weather().alerts(loaded(Alerts{warning, update})), LocationRow::Status::alert,
         "Winter Weather Advisory"},
        {"conditions over a failure",
         test::weather().point(failed<PointInfo>(http)).observation(failed(offline, described)),
         LocationRow::Status::conditions, "Light Snow"},
        {"point failure over observation failure",
         test::weather()
             .point(failed<PointInfo>(http))
             .observation(failed<StationObservation>(offline)),
         LocationRow::Status::failure, "The weather service is having trouble"},
        {"observation failure without description",
         test::weather().observation(failed(offline, loaded(undescribed))),
         LocationRow::Status::failure, "You're offline"},
        {"nothing to say", test::weather().observation(loaded(undescribed)),
         LocationRow::Status::none, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LocationRow row = rowFor(c.weather);
        EXPECT_EQ(row.status, c.status);
        EXPECT_EQ(row.statusText, c.text);
    }
    // The colour comes from the event name, by the same lookup that HazardStyle offers.
    EXPECT_EQ(rowFor(test::weather().alerts(loaded(Alerts{warning}))).alertColor,
              HazardStyle::forEvent("Lake Effect Snow Warning").rgb());
}

TEST(LocationRowTests, StalenessFollowsTheObservationsOwnTime) {
    struct Case {
        const char* name;
        double age;
        bool stale;
    };
    // The limit itself already counts as stale, so the pair sits on either side of it: 8999 s
    // passes as fresh, 9000 s does not.
    const Case cases[] = {{"8999 s old", 8999, false}, {"9000 s old", 9000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fetched just now: only the observation's own time counts.
        const LocationRow row =
            rowFor(test::weather().observation(loaded(observedAgo(c.age), testNow)));
        EXPECT_EQ(row.isStale, c.stale);
        // The spoken text names the unit, unlike the visible temperature, and staleness comes
        // last.
        EXPECT_EQ(row.accessibilityValue, std::string("28\u00B0F observed, Light Snow") +
                                              (c.stale ? ", observation is stale" : ""));
    }
}

TEST(LocationRowTests, AccessibilityValueListsTemperatureConditionsAlertAndStaleness) {
    struct Case {
        const char* name;
        LocationWeather weather;
        UnitPreferences units;
        std::string value;
    };
    const WeatherAlert warning = activeAlert("warning", "Lake Effect Snow Warning");
    StationObservation noTemperature = observedAgo(600);
    noTemperature.temperatureC.reset();
    // Parts that are missing leave no comma or placeholder behind: without a temperature the text
    // is just "Light Snow", and with nothing known it is empty, although the visible row shows a
    // dash. The 10000 s in the first row are over the 9000 s limit.
    const Case cases[] = {
        {"everything",
         test::weather().observation(loaded(observedAgo(10000))).alerts(loaded(Alerts{warning})),
         UnitPreferences::us,
         "28\u00B0F observed, Light Snow, Lake Effect Snow Warning, observation is stale"},
        {"celsius", test::weather().observation(loaded(observedAgo(600))), UnitPreferences::metric,
         "-2\u00B0C observed, Light Snow"},
        {"no temperature", test::weather().observation(loaded(noTemperature)), UnitPreferences::us,
         "Light Snow"},
        {"nothing known", test::weather(), UnitPreferences::us, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowFor(c.weather, c.units).accessibilityValue, c.value);
    }
}

} // namespace
} // namespace velmora
