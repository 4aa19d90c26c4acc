#pragma once

#include "Velmora/App/AppModel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/FakeProviders.h"
#include "Velmora/Support/Waiting.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace velmora::test {

// A shape of one rectangle from its south-west to its north-east corner.
inline GeoShape box(Coordinate southWest, Coordinate northEast) {
    GeoPolygon polygon;
    polygon.rings = {{southWest,
                      {southWest.latitude, northEast.longitude},
                      northEast,
                      {northEast.latitude, southWest.longitude}}};
    return GeoShape{{polygon}};
}

// A model on fakes for the alert views: saved places whose own alert lists load as given, and
// the regional alert list, which waits until the test answers it.
class AlertScene {
public:
    explicit AlertScene(Date now = testNow) {
        harness.clock.set(now);
        harness.live.answerEverything(now);
        harness.live.alerts->areaAlerts.hold();
    }

    // Saves the places and starts the model; place i's alert list will be `own[i]` (empty when
    // `own` is shorter) and every point `point`. Nothing has loaded yet.
    AppModel& begin(std::vector<SavedLocation> saved,
                    std::vector<std::vector<WeatherAlert>> own = {},
                    const PointInfo& point = pointOf("BUF")) {
        places = std::move(saved);
        const Date now = harness.clock.now();
        harness.live.forecasts->points.succeedAll(fetched(point, now));
        harness.live.alerts->pointAlerts.answerAll(
            [places = places, own = std::move(own), now](const Coordinate& at) {
                const auto place = std::find_if(places.begin(), places.end(),
                                                [&](const auto& p) { return p.coordinate == at; });
                const auto index = static_cast<std::size_t>(place - places.begin());
                return fetched(index < own.size() ? own[index] : std::vector<WeatherAlert>(), now);
            });
        harness.saveLocations(places);
        return harness.startModel();
    }

    // Waits until every place's alerts and point are in.
    void waitForPlaces() {
        AppModel& model = harness.model();
        EXPECT_TRUE(settleUntil(harness, [&] {
            return std::all_of(places.begin(), places.end(), [&](const SavedLocation& place) {
                const LocationWeather weather = model.weather(place.id);
                return weather.alerts.fetched && weather.point.fetched;
            });
        }));
    }

    // Both of the above.
    AppModel& start(std::vector<SavedLocation> saved,
                    std::vector<std::vector<WeatherAlert>> own = {},
                    const PointInfo& point = pointOf("BUF")) {
        AppModel& model = begin(std::move(saved), std::move(own), point);
        waitForPlaces();
        return model;
    }

    void answerRegional(std::vector<WeatherAlert> alerts) {
        harness.live.alerts->areaAlerts.succeedAll(fetched(std::move(alerts), harness.clock.now()));
        releaseRegional([](const AppModel& model) { return model.regionalAlerts().fetched; });
    }

    void failRegional(const WeatherError& error) {
        harness.live.alerts->areaAlerts.answerAll(
            [error](const std::vector<std::string>&) -> Fetched<std::vector<WeatherAlert>> {
                throw error;
            });
        releaseRegional([](const AppModel& model) { return model.regionalAlerts().error; });
    }

    AppModelHarness harness;
    std::vector<SavedLocation> places;

private:
    template <class Done> void releaseRegional(Done done) {
        harness.live.alerts->areaAlerts.release();
        AppModel& model = harness.model();
        EXPECT_TRUE(settleUntil(harness, [&] {
            return !model.regionalAlerts().isLoading && static_cast<bool>(done(model));
        }));
    }
};

} // namespace velmora::test
