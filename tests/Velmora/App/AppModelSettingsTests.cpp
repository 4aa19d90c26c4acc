/*
 * Checks how AppModel responds when its settings record changes and when it switches between live
 * and sample data. Each test builds its own harness, which holds the data folder, the clock, the
 * client and both sets of providers; startModel saves the settings there, starts the model and
 * lets the first pass run. A test then changes something and reads the effect from the stored
 * file, the client's user agent, the provider call counts or the emitted signals. Saves, loads and
 * user agent updates finish after the call that caused them, so they are read after settle, while
 * checks made before settle show what the call did by itself.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"
#include "ZodezudArir/Networking/HTTPClient.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::waitUntilAnswered;

using test::buffalo;
using test::rochester;

AppSettings withRadar(bool on) {
    AppSettings settings;
    settings.showRadar = on;
    return settings;
}

// What is on disk once every save asked for has been written.
AppSettings storedSettings(test::AppModelHarness& harness) {
    // Saves finish after the call that asks for them, so a read without settling could find the
    // previous record or no file.
    harness.settle();
    return JSONFileStore<AppSettings>(harness.dataFolder() / "settings.json")
        .load(AppSettings())
        .first;
}

// Starts the model on `settings` and runs its first refresh pass; radar timelines are answered at
// once, everything else waits.
AppModel& startModel(test::AppModelHarness& harness, const AppSettings& settings = AppSettings()) {
    // The settings must be on disk and the timeline answer in place before the model starts,
    // because its first pass depends on both: with the radar layer off, that pass asks for no
    // timeline at all.
    harness.saveSettings(settings);
    harness.live.radar->timelines.succeedAll(test::fetched(RadarTimeline{}));
    auto& model = harness.startModel();
    harness.settle();
    return model;
}

// Counts requests to the live provider only, so timelines asked for in sample mode do not show up
// here. The count includes the one made by the first pass when the layer is on.
std::size_t radarRefreshes(const test::AppModelHarness& harness) {
    return harness.live.radar->timelines.callCount();
}

// Replaces the data folder with a plain file, so that every save fails.
void breakDataFolder(const test::AppModelHarness& harness) {
    // The folder has to go first, since a file can't be created where a directory stands. With a
    // plain file at that path, settings.json below it can't be opened and the save fails with "Not
    // a directory".
    fs::remove_all(harness.dataFolder());
    std::ofstream(harness.dataFolder()).put('x');
}

TEST(AppModelSettings, AssigningTheUnchangedRecordSavesAgainAndDoesNothingElse) {
    test::AppModelHarness harness;
    auto& model = startModel(harness);
    // The first pass may already have asked for a timeline, so the later check compares with this
    // baseline and not with zero.
    const auto refreshes = radarRefreshes(harness);
    const auto userAgent = harness.client->userAgent();
    int notified = 0;
    QObject::connect(&model, &AppModel::settingsChanged, [&notified] { ++notified; });
    // With the file gone, finding it again after the assignment proves that a save ran even though
    // the record is equal to the old one.
    fs::remove(harness.dataFolder() / "settings.json");

    model.setSettings(model.settings());
    harness.settle();

    EXPECT_TRUE(fs::exists(harness.dataFolder() / "settings.json"));
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(radarRefreshes(harness), refreshes);
    EXPECT_EQ(harness.client->userAgent(), userAgent);
}

TEST(AppModelSettings, EveryChangeIsSavedAndOnlyTheContactAndTheRadarLayerReact) {
    struct Case {
        const char* name;
        std::function<void(AppSettings&)> change;
        bool newUserAgent;
        // Total timeline requests expected in the case. The model starts with the layer off and so
        // with none, which lets the number be compared directly without a baseline.
        std::size_t radarRefreshes;
    };
    const Case cases[] = {
        {"units",
         [](AppSettings& s) { s.units.temperature = UnitPreferences::Temperature::celsius; }, false,
         0},
        {"opacity, frame duration, other layers and onboarding",
         [](AppSettings& s) {
             // These fields change together in one update: none of them may touch the radar
             // timeline or the user agent, and the update as a whole must notify once.
             s.radarOpacity = 0.5;
             s.frameDuration = 1.0;
             s.showAlertAreas = false;
             s.showStormReports = false;
             s.showLocationMarkers = false;
             s.hasCompletedOnboarding = true;
         },
         false, 0},
        {"contact", [](AppSettings& s) { s.nwsContact = "spotter@example.com"; }, true, 0},
        {"radar layer on", [](AppSettings& s) { s.showRadar = true; }, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh harness for each case keeps call counts, files and the user agent from carrying
        // over into the next one.
        test::AppModelHarness harness;
        auto& model = startModel(harness, withRadar(false));
        const auto userAgent = harness.client->userAgent();
        int notified = 0;
        QObject::connect(&model, &AppModel::settingsChanged, [&notified] { ++notified; });

        model.updateSettings(c.change);
        EXPECT_EQ(storedSettings(harness), model.settings());
        EXPECT_EQ(notified, 1);
        harness.settle();

        EXPECT_EQ(radarRefreshes(harness), c.radarRefreshes);
        // Compares two booleans: the text must differ from the earlier one exactly when the case
        // expects it. The next check also pins the text itself to what the current record yields.
        EXPECT_EQ(harness.client->userAgent() != userAgent, c.newUserAgent);
        EXPECT_EQ(harness.client->userAgent(), model.settings().userAgent(AppModel::version()));
    }
}

// With a contact the text in parentheses is the contact; once it is cleared, the general
// description returns. Both directions go through the same deferred update.
TEST(AppModelSettings, SettingAndClearingTheContactEachPushAUserAgent) {
    test::AppModelHarness harness;
    auto& model = startModel(harness);
    const std::string version = AppModel::version();

    model.updateSettings([](AppSettings& s) { s.nwsContact = "spotter@example.com"; });
    // The client takes the new text only once the change has returned.
    EXPECT_EQ(harness.client->userAgent(), "Velmora/" + version + " (Linux weather app)");
    harness.settle();
    EXPECT_EQ(harness.client->userAgent(), "Velmora/" + version + " (spotter@example.com)");

    model.updateSettings([](AppSettings& s) { s.nwsContact.clear(); });
    harness.settle();
    EXPECT_EQ(harness.client->userAgent(), "Velmora/" + version + " (Linux weather app)");
}

TEST(AppModelSettings, SwitchingTheRadarLayerOnRefreshesTheTimelineEachTime) {
    test::AppModelHarness harness;
    auto& model = startModel(harness, withRadar(false));
    ASSERT_EQ(radarRefreshes(harness), 0u);

    // Returns the running total, not the requests of this switch. On, off, on therefore gives 1,
    // 1, 2: switching off adds nothing.
    const auto setRadar = [&](bool on) {
        model.updateSettings([on](AppSettings& s) { s.showRadar = on; });
        harness.settle();
        return radarRefreshes(harness);
    };
    EXPECT_EQ(setRadar(true), 1u);
    EXPECT_EQ(setRadar(false), 1u);
    EXPECT_EQ(setRadar(true), 2u);

    // A record in which the layer was on already.
    auto settings = model.settings();
    // Another field must change here so that the record differs from the old one; the total
    // staying at 2 then shows that it is the step from off to on that counts, not a changed record
    // with the layer on.
    settings.radarOpacity = 0.4;
    model.setSettings(settings);
    harness.settle();
    EXPECT_EQ(radarRefreshes(harness), 2u);
}

// The change stays in memory, the message reaches storageProblem, and the radar refresh and user
// agent follow as they would after a good save.
TEST(AppModelSettings, FailedSaveKeepsTheRecordShowsWhyAndStillReacts) {
    struct Case {
        const char* name;
        std::function<void(const test::AppModelHarness&)> breakStore;
        std::function<void(AppSettings&)> change;
        const char* message;
    };
    // The first row needs no change of its own because the broken folder makes any save fail. The
    // second leaves the folder intact and fails on the value, as NaN has no JSON form.
    const Case cases[] = {
        {"data folder gone", breakDataFolder, [](AppSettings&) {},
         "Couldn't save settings: Not a directory."},
        {"number that isn't finite", [](const test::AppModelHarness&) {},
         [](AppSettings& s) { s.radarOpacity = std::numeric_limits<double>::quiet_NaN(); },
         "Couldn't save settings: The number at /radarOpacity is not finite and can't be saved."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        auto& model = startModel(harness, withRadar(false));
        c.breakStore(harness);

        // The failing value and both changes with side effects go in as one update, so there is a
        // single failed save and the reactions can't come from another, successful one.
        model.updateSettings([&c](AppSettings& s) {
            c.change(s);
            s.showRadar = true;
            s.nwsContact = "spotter@example.com";
        });
        harness.settle();

        // The record isn't compared as a whole, since in the second case it holds NaN, which is
        // unequal to itself.
        EXPECT_EQ(model.storageProblem(), c.message);
        EXPECT_TRUE(model.settings().showRadar);
        EXPECT_EQ(radarRefreshes(harness), 1u);
        EXPECT_EQ(harness.client->userAgent(), model.settings().userAgent(AppModel::version()));
    }
}

TEST(AppModelSettings, TheNextSuccessfulSaveWritesTheWholeRecord) {
    test::AppModelHarness harness;
    auto& model = startModel(harness);
    breakDataFolder(harness);
    model.updateSettings([](AppSettings& s) { s.nwsContact = "spotter@example.com"; });
    ASSERT_TRUE(harness.settle());
    ASSERT_TRUE(model.storageProblem().has_value());

    // Removing the plain file frees the path, so the next save can create the folder again. That
    // update touches only the units, so the contact can reach the disk only if the full record is
    // written.
    fs::remove(harness.dataFolder());
    model.updateSettings([](AppSettings& s) { s.units = UnitPreferences::metric; });

    const auto stored = storedSettings(harness);
    EXPECT_EQ(stored.nwsContact, "spotter@example.com");
    EXPECT_EQ(stored.units, UnitPreferences::metric);
}

TEST(AppModelSampleMode, SwitchingKeepsTheUsersDataAndDropsWhatWasLoaded) {
    test::AppModelHarness harness;
    const auto first = test::savedPlace("Buffalo", buffalo);
    const auto second = test::savedPlace("Rochester", rochester);
    harness.saveLocations({first, second});
    WeatherAlert alert;
    alert.id = "alert-1";
    alert.status = "Actual";
    alert.messageType = "Alert";
    alert.affectedZones = {"https://api.weather.gov/zones/forecast/NYZ010"};
    // The general answers come first, and the next two calls then replace those for alerts and
    // zone shapes. The alert names a zone so that there is a shape to drop later.
    harness.live.answerEverything();
    harness.live.alerts->areaAlerts.succeedAll(test::fetched(std::vector{alert}));
    harness.live.alerts->zoneShapes.succeedAll(
        GeoShape{{GeoPolygon{{{{42, -79}, {43, -79}, {43, -78}}}}}});
    auto& model = startModel(harness);
    // The scheduled pass loads the regional places only on the lake effect page, so they are asked
    // for directly.
    model.refreshRegional();
    harness.settle();
    model.newEntry();
    model.setSelectedLocationID(second.id);
    model.setSection(AppModel::Section::alerts);
    // Everything the switch should drop must be present beforehand, or the empty checks below
    // would pass without proving anything.
    ASSERT_EQ(model.weather().size(), 2u);
    ASSERT_FALSE(model.regional().empty());
    ASSERT_TRUE(model.regionalAlerts().fetched && model.stormReports().fetched);
    ASSERT_FALSE(model.zoneShapes().empty());
    const auto journal = model.journal();
    const auto updatedAt = model.regionalUpdatedAt();
    ASSERT_TRUE(updatedAt.has_value());
    std::vector<Uuid> weatherNotified;
    QObject::connect(&model, &AppModel::weatherChanged,
                     [&](const Uuid& id) { weatherNotified.push_back(id); });

    model.setSampleMode(true);

    // No settle comes between the switch and these checks: the old data is gone and the new
    // providers are in use as soon as setSampleMode returns, before any sample load has started.
    EXPECT_TRUE(model.isSampleMode());
    EXPECT_TRUE(model.services().isSample);
    EXPECT_EQ(model.services().forecasts, harness.sample.forecasts);
    EXPECT_EQ(model.radar()->provider(), harness.sample.radar);
    EXPECT_EQ(harness.sampleTimes, std::vector{harness.clock.now()});
    EXPECT_TRUE(model.weather().empty());
    // One change for each place whose weather was dropped.
    EXPECT_THAT(weatherNotified, testing::UnorderedElementsAre(first.id, second.id));
    EXPECT_TRUE(model.regional().empty());
    EXPECT_TRUE(model.zoneShapes().empty());
    EXPECT_FALSE(model.regionalAlerts().fetched || model.regionalAlerts().isLoading ||
                 model.regionalAlerts().error);
    EXPECT_FALSE(model.stormReports().fetched || model.stormReports().isLoading ||
                 model.stormReports().error);
    EXPECT_EQ(model.locations(), (std::vector{first, second}));
    EXPECT_EQ(model.selectedLocationID(), second.id);
    EXPECT_EQ(model.section(), AppModel::Section::alerts);
    EXPECT_EQ(model.journal(), journal);
    EXPECT_EQ(model.regionalUpdatedAt(), updatedAt);

    // The refresh loop starts again with everything due.
    harness.settle();
    // Two calls for points, one for each saved place, and one each for the alerts and the storm
    // reports.
    EXPECT_TRUE(harness.sample.forecasts->points.waitForCalls(2));
    EXPECT_TRUE(harness.sample.alerts->areaAlerts.waitForCalls(1));
    EXPECT_TRUE(harness.sample.stormReports->reports.waitForCalls(1));
}

TEST(AppModelSampleMode, SwitchingToTheCurrentModeChangesNothing) {
    test::AppModelHarness harness;
    const auto place = test::savedPlace("Buffalo", buffalo);
    harness.saveLocations({place});
    auto& model = startModel(harness);
    ASSERT_TRUE(harness.live.forecasts->points.waitForCalls(1));
    int notified = 0;
    // The signals in this list share one signature, which the braced list needs to deduce its
    // type; weatherChanged carries an id and is connected separately.
    for (const auto signal : {&AppModel::isSampleModeChanged, &AppModel::regionalAlertsChanged,
                              &AppModel::stormReportsChanged}) {
        QObject::connect(&model, signal, [&notified] { ++notified; });
    }
    QObject::connect(&model, &AppModel::weatherChanged, [&notified] { ++notified; });

    model.setSampleMode(false);
    EXPECT_EQ(notified, 0);

    // The running load was not cancelled: its point still arrives.
    harness.live.answerEverything();
    ASSERT_TRUE(waitUntilAnswered(harness, harness.live.forecasts->points));
    harness.settle();
    EXPECT_TRUE(model.weather(place.id).point.fetched.has_value());

    model.setSampleMode(true);
    model.setSampleMode(true);
    // Sample services are made once for the two calls, so the second call returned without
    // building them again.
    EXPECT_EQ(harness.sampleTimes.size(), 1u);
}

TEST(AppModelSampleMode, ReturningToLiveDataUsesTheSameClientAndUserAgent) {
    test::AppModelHarness harness;
    auto& model = startModel(harness);
    model.updateSettings([](AppSettings& s) { s.nwsContact = "spotter@example.com"; });
    harness.settle();
    const auto client = harness.client;

    // Both switches run back to back without settling, so the return must restore the live
    // providers and leave the client's user agent right by itself.
    model.setSampleMode(true);
    model.setSampleMode(false);

    EXPECT_EQ(harness.client, client);
    EXPECT_EQ(client->userAgent(), model.settings().userAgent(AppModel::version()));
    EXPECT_FALSE(model.services().isSample);
    EXPECT_EQ(model.services().forecasts, harness.live.forecasts);
    EXPECT_EQ(model.radar()->provider(), harness.live.radar);
}

TEST(AppModelSampleMode, LateResultsOfTheOtherModeAreDropped) {
    for (const bool fromSample : {false, true}) {
        SCOPED_TRACE(fromSample ? "sample results after returning to live data"
                                : "live results after switching to sample data");
        test::AppModelHarness harness;
        const auto place = test::savedPlace("Buffalo", buffalo);
        harness.saveLocations({place});
        // The roles swap with the direction: before is the mode being left, whose answers come
        // late, and after is the one in use at the end.
        auto& before = fromSample ? harness.sample : harness.live;
        auto& after = fromSample ? harness.live : harness.sample;
        // The point was already on its way when the load was cancelled.
        before.forecasts->points.setIgnoresCancellation(true);
        auto& model = startModel(harness);
        if (fromSample) {
            model.setSampleMode(true);
            harness.settle();
        }
        ASSERT_TRUE(before.forecasts->points.waitForCalls(1));
        ASSERT_TRUE(before.alerts->areaAlerts.waitForCalls(1));
        ASSERT_TRUE(before.stormReports->reports.waitForCalls(1));

        model.setSampleMode(!fromSample);
        harness.settle();
        before.answerEverything();
        // The office "ALY" differs from the "BUF" of the general answers, so a late point that
        // slipped through could be told from a proper one.
        before.forecasts->points.succeedAll(test::fetched(test::pointOf("ALY")));
        before.alerts->areaAlerts.succeedAll(test::fetched(std::vector{WeatherAlert{}}));
        ASSERT_TRUE(waitUntilAnswered(harness, before.forecasts->points));
        ASSERT_TRUE(waitUntilAnswered(harness, before.alerts->areaAlerts));
        ASSERT_TRUE(waitUntilAnswered(harness, before.stormReports->reports));
        harness.settle();

        // The mode in use has not been answered yet, so anything found here could only have come
        // from the mode that was left.
        const auto weather = model.weather(place.id);
        EXPECT_FALSE(weather.point.fetched.has_value());
        EXPECT_FALSE(weather.observation.fetched.has_value());
        EXPECT_FALSE(model.regionalAlerts().fetched.has_value());
        EXPECT_FALSE(model.stormReports().fetched.has_value());

        // The loads of the mode now in use still deliver.
        after.answerEverything();
        ASSERT_TRUE(waitUntilAnswered(harness, after.forecasts->points));
        harness.settle();
        ASSERT_TRUE(model.weather(place.id).point.fetched.has_value());
        EXPECT_EQ(model.weather(place.id).point.fetched->value.office, "BUF");
        EXPECT_TRUE(model.regionalAlerts().fetched.has_value());
        EXPECT_TRUE(model.stormReports().fetched.has_value());
    }
}

} // namespace
} // namespace velmora
