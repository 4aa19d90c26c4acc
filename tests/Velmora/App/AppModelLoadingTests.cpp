/*
 * Loads one saved place through fake weather services and checks in what order, and under which
 * conditions, the six values of its weather change. A test starts the model, lets its queue issue
 * requests, answers or fails them by hand, and settles the harness so that results reach the
 * model. LoadingScene keeps the harness and a log of compact state strings, written at every
 * weather change, so a test can compare a whole sequence as well as the end state. The point comes
 * first in a load because four other requests take it as their argument; the alerts can load
 * without it.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "ZodezudArir/Models/CancellationError.h"

#include <exception>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::buffalo;

// One letter per value (point, observation, forecast, hourly, grid, alerts), then "+" when it
// holds a value, "*" while loading and "!" when failed.
template <class T> std::string state(char letter, const Loadable<T>& loadable) {
    // Count first, then character: 'p' gives "p". With braces this would be a list of two
    // characters instead.
    std::string text(1, letter);
    // The three marks are independent and can combine: "p+*" is a value being reloaded, "p+!" a
    // value kept beside the error of a later attempt.
    if (loadable.fetched) {
        text += '+';
    }
    if (loadable.isLoading) {
        text += '*';
    }
    if (loadable.error) {
        text += '!';
    }
    return text;
}

// The letters stand in a fixed reading order, which is not the order in which results are applied.
std::string state(const LocationWeather& w) {
    return state('p', w.point) + " " + state('o', w.observation) + " " + state('f', w.forecast) +
           " " + state('h', w.hourly) + " " + state('g', w.grid) + " " + state('a', w.alerts);
}

WeatherAlert alertWithID(const std::string& id) {
    WeatherAlert alert;
    alert.id = id;
    return alert;
}

StationObservation observationFrom(const std::string& station) {
    StationObservation observation;
    observation.stationID = station;
    return observation;
}

// One saved place on fake services; records the place's state at every change of `weather`.
struct LoadingScene {
    // The place is saved before the model starts, so the first pass finds it. The signal is
    // connected after startModel returns, and the handler holds references to the scene and the
    // model, so the scene must outlive the model's signals.
    AppModel& start() {
        harness.saveLocations({place});
        auto& model = harness.startModel();
        QObject::connect(&model, &AppModel::weatherChanged,
                         [this, &model] { states.push_back(state(model.weather(place.id))); });
        return model;
    }

    // Answers the next request of each of the six values.
    void answerOneLoad(const PointInfo& point, const std::string& station,
                       const std::string& alertID) {
        // Answers can be given ahead of their requests: the observation, forecast, hourly and grid
        // requests go out after the point has arrived, yet their answers are queued here right
        // behind it.
        auto& forecasts = *harness.live.forecasts;
        forecasts.points.succeedNext(test::fetched(point));
        forecasts.observations.succeedNext(test::fetched(observationFrom(station)));
        forecasts.forecasts.succeedNext(test::fetched(Forecast{}));
        forecasts.hourlyForecasts.succeedNext(test::fetched(Forecast{}));
        forecasts.grids.succeedNext(test::fetched(GridForecast{}));
        harness.live.alerts->pointAlerts.succeedNext(
            test::fetched(std::vector{alertWithID(alertID)}));
    }

    // Returns a copy, so a test can keep it as a snapshot while the model goes on changing.
    LocationWeather weather(const AppModel& model) const { return model.weather(place.id); }

    test::AppModelHarness harness;
    SavedLocation place = test::savedPlace("Buffalo", buffalo);
    std::vector<std::string> states;
};

TEST(AppModelLoading, PointFirstThenTheOtherFiveAppliedInFixedOrder) {
    LoadingScene scene;
    auto& model = scene.start();
    auto& forecasts = *scene.harness.live.forecasts;
    forecasts.points.succeedNext(test::fetched(test::pointOf("BUF")));
    scene.harness.settle();
    // Makes sure the load has moved past its point before any of the later answers is given.
    ASSERT_TRUE(forecasts.observations.waitForCalls(1));

    // Everything but the alerts arrives, last first; nothing may pass the alerts.
    forecasts.hourlyForecasts.succeedNext(test::fetched(Forecast{}));
    forecasts.forecasts.succeedNext(test::fetched(Forecast{}));
    forecasts.grids.succeedNext(test::fetched(GridForecast{}));
    forecasts.observations.succeedNext(test::fetched(observationFrom("KBUF")));
    scene.harness.settle();
    // Four results are in, but every one still shows as loading: the alerts are applied first, and
    // they are still missing.
    EXPECT_EQ(state(scene.weather(model)), "p+ o* f* h* g* a*");

    scene.harness.live.alerts->pointAlerts.succeedNext(test::fetched(std::vector<WeatherAlert>{}));
    scene.harness.settle();
    // The point arrives together with the loading flags of the four values that need it.
    const std::vector<std::string> expected = {
        "p* o f h g a*",     "p+ o* f* h* g* a*", "p+ o* f* h* g* a+", "p+ o+ f* h* g* a+",
        "p+ o+ f* h* g+ a+", "p+ o+ f+ h* g+ a+", "p+ o+ f+ h+ g+ a+",
    };
    // After the point, the order applied is alerts, observation, grid, forecast, hourly, the exact
    // reverse of the arrivals above. An empty alert list still counts as a value, hence "a+".
    EXPECT_EQ(scene.states, expected);
    EXPECT_EQ(forecasts.observations.arguments().front(), test::pointOf("BUF"));
}

// A quit or a mode switch cancels the load while its point request waits: the load asks for
// nothing more, so no request starts after the model is gone.
TEST(AppModelLoading, ACancelledLoadStartsNoFurtherRequest) {
    for (const bool quit : {false, true}) {
        LoadingScene scene;
        auto& model = scene.start();
        auto& points = scene.harness.live.forecasts->points;
        scene.harness.queue->drain();
        // The point request must be under way before the load is cancelled; otherwise the test
        // would cover a load that had not begun.
        ASSERT_TRUE(points.waitForCalls(1));

        if (quit) {
            scene.harness.destroyModel();
        } else {
            model.setSampleMode(true);
        }
        // The zero counts below mean something only once the work has come to rest, so settling is
        // itself asserted.
        ASSERT_TRUE(scene.harness.settle());
        // The alerts are marked as loading from the start, but their request follows the end of
        // the point request, so a load cancelled here has not asked for them.
        EXPECT_EQ(scene.harness.live.alerts->pointAlerts.callCount(), 0u) << quit;
        EXPECT_EQ(scene.harness.live.forecasts->observations.callCount(), 0u) << quit;
    }
}

TEST(AppModelLoading, SecondRefreshWhileLoadingNeitherStartsNorStamps) {
    LoadingScene scene;
    auto& model = scene.start();
    auto& points = scene.harness.live.forecasts->points;
    scene.harness.queue->drain();
    ASSERT_TRUE(points.waitForCalls(1));

    scene.harness.clock.advance(100);
    model.refreshLocation(scene.place);
    // One set of answers is enough, because the refresh during the running load adds no second set
    // of requests.
    scene.answerOneLoad(test::pointOf("BUF"), "KBUF", "first");
    scene.harness.settle();
    EXPECT_EQ(points.callCount(), 1u);

    // Stamped at the first call only: 130 s old at the next pass, so due.
    scene.harness.passTime(30);
    scene.harness.settle();
    // Had the refused refresh stamped the place at 100 s, the load would look 30 s old here and
    // the count would stay at 1.
    EXPECT_EQ(points.callCount(), 2u);
}

TEST(AppModelLoading, FailedPointStillLoadsTheAlertsAndLeavesTheRestAlone) {
    struct Case {
        const char* name;
        // An exception_ptr lets one table hold unrelated exception types, here WeatherError and
        // CancellationError.
        std::exception_ptr thrown;
        // Empty for both forms of cancellation: they end the request without leaving an error on
        // the point.
        std::optional<WeatherError> recorded;
    };
    const Case cases[] = {
        {"outside coverage", std::make_exception_ptr(WeatherError::outsideCoverage()),
         WeatherError::outsideCoverage()},
        {"offline", std::make_exception_ptr(WeatherError::offline()), WeatherError::offline()},
        {"runtime cancellation", std::make_exception_ptr(CancellationError()), std::nullopt},
        {"cancelled error", std::make_exception_ptr(WeatherError::cancelled()), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingScene fresh;
        auto& model = fresh.start();
        // A complete first load gives every value something to keep, so the failing refresh can be
        // seen to leave it in place.
        fresh.answerOneLoad(test::pointOf("BUF"), "KBUF", "first");
        fresh.harness.settle();
        ASSERT_EQ(state(fresh.weather(model)), "p+ o+ f+ h+ g+ a+");

        // Drops the changes of the first load, so the log holds just those of the refresh.
        fresh.states.clear();
        // The return type is spelled out because the body only throws; it would otherwise be
        // deduced as void.
        fresh.harness.live.forecasts->points.answerNext(
            [thrown = c.thrown](const Coordinate&) -> Fetched<PointInfo> {
                std::rethrow_exception(thrown);
            });
        fresh.harness.live.alerts->pointAlerts.succeedNext(
            test::fetched(std::vector{alertWithID("second")}));
        model.refreshNow();
        fresh.harness.settle();

        const std::string point = c.recorded ? "p+!" : "p+";
        // Three changes: the refresh marks the point and the alerts, the point ends with or
        // without "!", then the alerts arrive. The other four are not even marked as loading.
        const std::vector<std::string> expected = {
            "p+* o+ f+ h+ g+ a+*", point + " o+ f+ h+ g+ a+*", point + " o+ f+ h+ g+ a+"};
        EXPECT_EQ(fresh.states, expected);
        const auto w = fresh.weather(model);
        EXPECT_EQ(w.point.error, c.recorded);
        EXPECT_EQ(w.point.fetched->value, test::pointOf("BUF"));
        EXPECT_EQ(w.alerts.fetched->value, std::vector{alertWithID("second")});
        EXPECT_EQ(w.observation.fetched->value, observationFrom("KBUF"));
        // The single call belongs to the first load; the failed point led to no new request,
        // although an older point was still held.
        EXPECT_EQ(fresh.harness.live.forecasts->observations.callCount(), 1u);
        EXPECT_EQ(fresh.harness.live.forecasts->grids.callCount(), 1u);
    }
}

TEST(AppModelLoading, SavedCopyOfThePointLoadsTheRestAndFailuresStayWithTheirValue) {
    LoadingScene scene;
    auto& model = scene.start();
    auto savedPoint = test::fetched(test::pointOf("BUF"));
    // A fallback reason makes the result a value and an error at once: it is shown as "p+!", and
    // the load goes on with the saved point.
    savedPoint.fallbackReason = WeatherError::offline();
    auto& forecasts = *scene.harness.live.forecasts;
    forecasts.points.succeedNext(savedPoint);
    forecasts.observations.succeedNext(test::fetched(observationFrom("KBUF")));
    forecasts.forecasts.succeedNext(test::fetched(Forecast{}));
    forecasts.hourlyForecasts.succeedNext(test::fetched(Forecast{}));
    forecasts.grids.failNext(WeatherError::http(503));
    scene.harness.live.alerts->pointAlerts.failNext(WeatherError::rateLimited());
    scene.harness.settle();

    const auto w = scene.weather(model);
    // The grid and the alerts had no earlier value, so their failures show as "g!" and "a!"
    // without "+", while the values around them arrive normally.
    EXPECT_EQ(state(w), "p+! o+ f+ h+ g! a!");
    EXPECT_EQ(w.point.error, WeatherError::offline());
    EXPECT_EQ(w.grid.error, WeatherError::http(503));
    EXPECT_EQ(w.alerts.error, WeatherError::rateLimited());
    // Comparing the whole argument list checks two things for each service: that it was asked
    // exactly once, and with the saved point.
    const std::vector asked = {savedPoint.value};
    EXPECT_EQ(forecasts.observations.arguments(), asked);
    EXPECT_EQ(forecasts.forecasts.arguments(), asked);
    EXPECT_EQ(forecasts.hourlyForecasts.arguments(), asked);
    EXPECT_EQ(forecasts.grids.arguments(), asked);
}

TEST(AppModelLoading, CancelledLoadAppliesTheArrivingPointThenStops) {
    LoadingScene scene;
    auto& model = scene.start();
    auto& livePoints = scene.harness.live.forecasts->points;
    // Keeps the request waiting after its load is cancelled, so that it can still be answered
    // late.
    livePoints.setIgnoresCancellation(true);
    scene.harness.queue->drain();
    ASSERT_TRUE(livePoints.waitForCalls(1));

    // The switch to sample data and back cancels the live load; the live mode's new first pass
    // loads the place anew. (Results reach the model only in the mode their load started in.)
    model.setSampleMode(true);
    model.setSampleMode(false);
    scene.harness.queue->drain();
    // Two point requests now wait: that of the cancelled load and that of the load which replaced
    // it.
    ASSERT_TRUE(livePoints.waitForCalls(2));

    livePoints.succeedNext(test::fetched(test::pointOf("LIVE")));
    scene.harness.settle();
    const auto w = scene.weather(model);
    ASSERT_TRUE(w.point.fetched);
    EXPECT_EQ(w.point.fetched->value, test::pointOf("LIVE"));
    // An arriving point normally marks these four as loading. The cancelled load must not, since
    // no request would follow to clear the marks.
    EXPECT_FALSE(w.observation.isLoading || w.forecast.isLoading || w.hourly.isLoading ||
                 w.grid.isLoading);
    EXPECT_EQ(scene.harness.live.forecasts->observations.callCount(), 0u);
    EXPECT_EQ(scene.harness.live.alerts->pointAlerts.callCount(), 0u);

    // The ended load left the new load's entry alone: it still counts as running.
    model.refreshLocation(scene.place);
    scene.harness.settle();
    // The second load still waits for its point, so this refresh is refused. If the ended load had
    // cleared the entry, a third request would appear.
    EXPECT_EQ(livePoints.callCount(), 2u);
}

TEST(AppModelLoading, ResultsForARemovedPlaceAreDropped) {
    LoadingScene scene;
    auto& model = scene.start();
    auto& observations = scene.harness.live.forecasts->observations;
    // Lets the observation arrive after the place is removed, which a cancelled request would
    // otherwise prevent.
    observations.setIgnoresCancellation(true);
    scene.harness.live.forecasts->points.succeedNext(test::fetched(test::pointOf("BUF")));
    scene.harness.settle();
    ASSERT_TRUE(observations.waitForCalls(1));

    model.remove(scene.place.id);
    observations.succeedNext(test::fetched(observationFrom("KBUF")));
    scene.harness.settle();
    // Shows that the late answer was really taken up, so the missing entry below is not merely due
    // to nothing having arrived.
    EXPECT_EQ(observations.waitingCount(), 0u);
    // Applying the late result must not create a new entry under the removed id.
    EXPECT_FALSE(model.weather().contains(scene.place.id));
}

TEST(AppModelLoading, ResultsFollowTheIdThroughARename) {
    LoadingScene scene;
    auto& model = scene.start();
    scene.harness.queue->drain();
    ASSERT_TRUE(scene.harness.live.forecasts->points.waitForCalls(1));

    // Renamed while the point request is waiting, so the load began under the old name and its
    // results arrive under the new one.
    model.rename(scene.place.id, "Home");
    scene.answerOneLoad(test::pointOf("BUF"), "KBUF", "first");
    scene.harness.settle();
    EXPECT_EQ(model.locations().front().name, "Home");
    EXPECT_EQ(state(scene.weather(model)), "p+ o+ f+ h+ g+ a+");
}

TEST(AppModelLoading, ResultsArrivingAfterTheModelIsGoneTouchNothing) {
    LoadingScene scene;
    scene.start();
    auto& points = scene.harness.live.forecasts->points;
    points.setIgnoresCancellation(true);
    scene.harness.queue->drain();
    ASSERT_TRUE(points.waitForCalls(1));

    scene.harness.destroyModel();
    points.succeedNext(test::fetched(test::pointOf("BUF")));
    scene.harness.settle();
    // The late point was consumed although the model is gone, and the zero count below shows that
    // it led to no further request.
    EXPECT_EQ(points.waitingCount(), 0u);
    EXPECT_EQ(scene.harness.live.forecasts->observations.callCount(), 0u);
}

} // namespace
} // namespace velmora
