#include "Velmora/App/AppModel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "ZodezudArir/Models/RegionalPlace.h"
#include "ZodezudArir/Networking/HTTPClient.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Saved places away from every built-in regional place, so their loads are told apart.
const Coordinate buffalo{42.9000, -78.8500};
const Coordinate rochester{43.1566, -77.6088};

// Every provider answers at once, so each load a pass starts has ended before the next pass.
class AppModelScheduler : public testing::Test {
protected:
    void SetUp() override { harness.live.answerEverything(); }

    AppModel& start() {
        auto& model = harness.startModel();
        harness.settle();
        return model;
    }

    // Runs the passes of the next `seconds`, 30 s apart, letting the loads of each pass end.
    void runFor(double seconds) {
        for (double passed = 0; passed < seconds; passed += 30) {
            harness.passTime(30);
            harness.settle();
        }
    }

    std::size_t placeLoads() const { return harness.live.forecasts->points.callCount(); }
    std::size_t regionalAlertLoads() const { return harness.live.alerts->areaAlerts.callCount(); }
    std::size_t stormReportLoads() const { return harness.live.stormReports->reports.callCount(); }
    std::size_t radarLoads() const { return harness.live.radar->timelines.callCount(); }

    // Runs of the regional load: each asks for the points of all the built-in places.
    std::size_t regionalRuns() const {
        const auto& builtIn = RegionalPlace::westernNewYork();
        const auto asked = harness.live.forecasts->points.arguments();
        return std::count_if(asked.begin(), asked.end(),
                             [&](const Coordinate& c) { return c == builtIn.front().coordinate; });
    }

    test::AppModelHarness harness;
};

TEST_F(AppModelScheduler, EachKindIsReloadedWhenItsIntervalHasPassed) {
    harness.saveLocations({test::savedPlace("Buffalo", buffalo)});
    start();

    struct Checkpoint {
        double at;
        std::size_t place, regionalAlerts, stormReports, radar;
    };
    // Passes run every 30 s; an age of exactly the interval is due.
    const Checkpoint checkpoints[] = {
        {0, 1, 1, 1, 1},   {90, 1, 1, 1, 1},  {120, 2, 2, 1, 2}, {210, 2, 2, 1, 2},
        {240, 3, 3, 1, 3}, {870, 8, 8, 1, 8}, {900, 8, 8, 2, 8}, {960, 9, 9, 2, 9},
    };
    double now = 0;
    for (const auto& checkpoint : checkpoints) {
        SCOPED_TRACE(checkpoint.at);
        runFor(checkpoint.at - now);
        now = checkpoint.at;
        EXPECT_EQ(placeLoads(), checkpoint.place);
        EXPECT_EQ(regionalAlertLoads(), checkpoint.regionalAlerts);
        EXPECT_EQ(stormReportLoads(), checkpoint.stormReports);
        EXPECT_EQ(radarLoads(), checkpoint.radar);
    }
    EXPECT_EQ(regionalRuns(), 0u);
}

TEST_F(AppModelScheduler, RunningPlaceLoadIsNeitherRestartedNorStamped) {
    harness.saveLocations({test::savedPlace("Buffalo", buffalo)});
    auto& points = harness.live.forecasts->points;
    points.hold();
    start();
    ASSERT_TRUE(points.waitForCalls(1));

    runFor(240);
    EXPECT_EQ(points.callCount(), 1u);

    // The load ends at 250 s; the pass at 270 s finds the stamps of its start, which are due.
    harness.passTime(10);
    points.release();
    harness.settle();
    EXPECT_EQ(points.callCount(), 1u);
    runFor(20);
    EXPECT_EQ(points.callCount(), 2u);
}

TEST_F(AppModelScheduler, StampInTheFutureCountsAsFreshUntilTheClockHasPassedIt) {
    harness.saveLocations({test::savedPlace("Buffalo", buffalo)});
    start();
    ASSERT_EQ(placeLoads(), 1u);

    // The wall clock is set back 300 s: the stamp is 300 s ahead, so due only 420 s on.
    harness.clock.advance(-300);
    runFor(390);
    EXPECT_EQ(placeLoads(), 1u);
    runFor(30);
    EXPECT_EQ(placeLoads(), 2u);
}

TEST_F(AppModelScheduler, RefreshNowForgetsStampsAheadOfTheClock) {
    harness.saveLocations({test::savedPlace("Buffalo", buffalo)});
    auto& model = start();
    harness.clock.advance(-3600);

    model.refreshNow();
    harness.settle();
    EXPECT_EQ(placeLoads(), 2u);
    EXPECT_EQ(regionalAlertLoads(), 2u);
    EXPECT_EQ(stormReportLoads(), 2u);
    EXPECT_EQ(harness.client->freshAfter(), harness.clock.now());
}

TEST_F(AppModelScheduler, PassesFollowTheSteadyClockNotTheWallClock) {
    harness.saveLocations({test::savedPlace("Buffalo", buffalo)});
    start();

    harness.clock.advance(3600);
    harness.queue->advance(29);
    harness.settle();
    EXPECT_EQ(placeLoads(), 1u);
    harness.queue->advance(1);
    harness.settle();
    EXPECT_EQ(placeLoads(), 2u);
}

TEST_F(AppModelScheduler, StartReplacesTheLoopWithExactlyOne) {
    auto& model = harness.startModel();
    model.start();
    model.start();
    harness.settle();
    EXPECT_EQ(harness.queue->delayedCount(), 1u);
    EXPECT_EQ(regionalAlertLoads(), 1u);

    runFor(120);
    model.start();
    harness.settle();
    EXPECT_EQ(harness.queue->delayedCount(), 1u);
}

TEST_F(AppModelScheduler, RadarIsRefreshedOnlyWhileItsLayerIsOn) {
    AppSettings settings;
    settings.showRadar = false;
    harness.saveSettings(settings);
    auto& model = start();
    runFor(150);
    EXPECT_EQ(radarLoads(), 0u);
    EXPECT_EQ(regionalAlertLoads(), 2u);

    // The unstamped key is due at the first pass after the switch, beside the switch's own
    // refresh.
    model.updateSettings([](AppSettings& s) { s.showRadar = true; });
    harness.settle();
    EXPECT_EQ(radarLoads(), 1u);
    runFor(30);
    EXPECT_EQ(radarLoads(), 2u);
}

TEST_F(AppModelScheduler, RegionalPlacesReloadOnlyWhileTheLakeEffectPageIsShown) {
    auto& model = start();
    EXPECT_EQ(regionalRuns(), 0u);

    model.setSection(AppModel::Section::lakeEffect);
    runFor(30);
    EXPECT_EQ(regionalRuns(), 1u);

    // Away from the page nothing reloads; back on it, the first pass reloads the stale data.
    model.setSection(AppModel::Section::map);
    runFor(600);
    EXPECT_EQ(regionalRuns(), 1u);
    model.setSection(AppModel::Section::lakeEffect);
    runFor(30);
    EXPECT_EQ(regionalRuns(), 2u);
}

TEST_F(AppModelScheduler, ReturningToTheLakeEffectPageSoonLoadsNothingNew) {
    auto& model = start();
    model.setSection(AppModel::Section::lakeEffect);
    runFor(30);
    ASSERT_EQ(regionalRuns(), 1u);

    model.setSection(AppModel::Section::map);
    runFor(270);
    model.setSection(AppModel::Section::lakeEffect);
    runFor(270);
    EXPECT_EQ(regionalRuns(), 1u);
    runFor(60);
    EXPECT_EQ(regionalRuns(), 2u);
}

TEST_F(AppModelScheduler, RefreshNowTwiceReloadsEverythingButTheRunningLoads) {
    harness.saveLocations(
        {test::savedPlace("Buffalo", buffalo), test::savedPlace("Rochester", rochester)});
    auto& model = start();
    ASSERT_EQ(placeLoads(), 2u);

    auto& points = harness.live.forecasts->points;
    points.hold();
    model.refreshNow();
    harness.queue->drain();
    ASSERT_TRUE(points.waitForCalls(4));
    model.refreshNow();
    harness.queue->drain();
    points.release();
    harness.settle();

    EXPECT_EQ(placeLoads(), 4u);
    EXPECT_EQ(regionalAlertLoads(), 3u);
    EXPECT_EQ(stormReportLoads(), 3u);
    EXPECT_EQ(radarLoads(), 3u);
}

TEST_F(AppModelScheduler, ClearingCachedWeatherEmptiesTheCacheThenRefreshes) {
    harness.saveLocations({test::savedPlace("Buffalo", buffalo)});
    harness.writeDataFile("Cache/0123abcd", "{}");
    auto& model = start();

    model.clearCachedWeather();
    ASSERT_TRUE(harness.queue->waitForPosted(1));
    harness.settle();
    EXPECT_FALSE(fs::exists(harness.cacheFolder()));
    EXPECT_EQ(placeLoads(), 2u);
    EXPECT_EQ(harness.client->freshAfter(), harness.clock.now());
}

} // namespace
} // namespace velmora
