/*
 * Starts an AppModel through a harness and checks what it holds, saves, reports and requests in
 * its first moments. A test puts files into the harness's data folder, calls startModel, which
 * reads them, and then compares the model, the fake providers or the folder with what it expects.
 * Files have to be in place before startModel. Work that start-up leaves for later runs when the
 * test drains the queue or settles the harness, so checks made before that see the state as
 * start-up returned it.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/App/NetworkMonitor.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "ZodezudArir/Networking/HTTPClient.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;

using test::buffalo;
using test::rochester;

// The one file in `folder` whose name starts with `prefix`; empty when there is not exactly one.
fs::path onlyFileStartingWith(const fs::path& folder, const std::string& prefix) {
    // The search doesn't go into subfolders, so a file in the journal's folder is found only when
    // that folder itself is passed.
    std::vector<fs::path> found;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().filename().string().starts_with(prefix)) {
            found.push_back(item.path());
        }
    }
    // Two matches give the empty path just as none does, so a caller that checks for a non-empty
    // path also catches a file that was set aside twice.
    return found.size() == 1 ? found.front() : fs::path();
}

// Folders count as entries too, at every depth, so an empty result means that not even an empty
// subfolder was created.
std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        files.push_back(item.path());
    }
    return files;
}

TEST(AppModelStartup, FirstLaunchWithoutFilesUsesDefaultsAndWritesNothing) {
    test::AppModelHarness harness;
    auto& model = harness.startModel();
    // Settling first gives a save that start-up might have queued the time to reach the disk;
    // otherwise the check of the empty folder could pass too early.
    harness.settle();

    EXPECT_EQ(model.section(), AppModel::Section::map);
    EXPECT_EQ(model.settings(), AppSettings());
    EXPECT_TRUE(model.locations().empty());
    EXPECT_TRUE(model.journal().empty());
    EXPECT_FALSE(model.selectedLocationID().has_value());
    EXPECT_FALSE(model.storageProblem().has_value());
    EXPECT_TRUE(model.showWelcome());
    EXPECT_TRUE(model.showInspector());
    EXPECT_FALSE(model.isSampleMode());
    EXPECT_TRUE(model.network()->isOnline());
    EXPECT_TRUE(filesIn(harness.dataFolder()).empty());
}

// The four cases cover both conditions in each combination: the sheet shows only when there are no
// places and onboarding isn't complete, so either one alone hides it.
TEST(AppModelStartup, WelcomeSheetOnlyWithoutPlacesAndBeforeOnboarding) {
    struct Case {
        const char* name;
        bool hasPlaces;
        bool onboarded;
        bool showWelcome;
    };
    const Case cases[] = {
        {"no places, not onboarded", false, false, true},
        {"places, not onboarded", true, false, false},
        {"no places, onboarded", false, true, false},
        {"places, onboarded", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        // Built for every case, although only some save it, because its id is needed again for the
        // expected selection.
        const auto first = test::savedPlace("Buffalo", buffalo);
        if (c.hasPlaces) {
            harness.saveLocations({first, test::savedPlace("Rochester", rochester)});
        }
        AppSettings settings;
        settings.hasCompletedOnboarding = c.onboarded;
        harness.saveSettings(settings);

        auto& model = harness.startModel();
        EXPECT_EQ(model.showWelcome(), c.showWelcome);
        // Start-up selects the first saved place: with Buffalo and Rochester saved, the id is
        // Buffalo's. Without places nothing is selected.
        EXPECT_EQ(model.selectedLocationID(), c.hasPlaces ? std::optional(first.id) : std::nullopt);
        EXPECT_EQ(model.locations().size(), c.hasPlaces ? 2u : 0u);
    }
}

// Start-up goes on with defaults for whatever it can't parse, renames the file and names each one
// in a single message. The expected message is put together from the names found on disk, since
// only the start of a new name is known beforehand.
TEST(AppModelStartup, UnreadableFilesAreSetAsideAndEachIsReported) {
    struct Case {
        const char* name;
        // A set iterates in sorted order, so the files are written in another order than the
        // message lists them; the order of the message comes from the model alone.
        std::set<std::string> unreadable;
        // Of each reported file, in the order of the message: its folder below the data folder
        // and the start of its name.
        std::vector<std::pair<std::string, std::string>> reported;
    };
    const std::pair<std::string, std::string> settings{"", "settings.unreadable-"};
    const std::pair<std::string, std::string> locations{"", "locations.unreadable-"};
    const std::pair<std::string, std::string> journal{"Journal", "journal.unreadable-"};
    const Case cases[] = {
        {"settings", {"settings.json"}, {settings}},
        {"locations", {"locations.json"}, {locations}},
        {"journal", {"Journal/journal.json"}, {journal}},
        {"settings and journal", {"settings.json", "Journal/journal.json"}, {settings, journal}},
        {"settings and locations", {"settings.json", "locations.json"}, {settings, locations}},
        {"all three",
         {"settings.json", "locations.json", "Journal/journal.json"},
         {settings, locations, journal}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        for (const auto& file : c.unreadable) {
            harness.writeDataFile(file, "{ this is not JSON");
        }
        auto& model = harness.startModel();

        std::vector<std::string> named;
        for (const auto& [below, prefix] : c.reported) {
            const fs::path folder =
                below.empty() ? harness.dataFolder() : harness.dataFolder() / below;
            const fs::path setAside = onlyFileStartingWith(folder, prefix);
            // Stops here when the file is missing or there are several, because the message below
            // is built by indexing into the names collected.
            ASSERT_FALSE(setAside.empty());
            named.push_back(setAside.filename().string() + " in " + folder.string());
        }
        // The wording depends on the count: one name uses the singular, two are joined with "and",
        // three read "a, b and c". The last branch reads the third name, so a case with four files
        // would need a branch of its own.
        const std::string expected =
            named.size() == 1
                ? "A data file couldn't be read and was set aside as " + named[0] +
                      ". Defaults are in use."
                : "Data files couldn't be read and were set aside as " +
                      (named.size() == 2 ? named[0] + " and " + named[1]
                                         : named[0] + ", " + named[1] + " and " + named[2]) +
                      ". Defaults are in use.";
        EXPECT_EQ(model.storageProblem(), expected);
        EXPECT_EQ(model.settings(), AppSettings());
        EXPECT_TRUE(model.locations().empty());
        EXPECT_TRUE(model.journal().empty());
        // Set aside means moved: the original name has to be gone, not just copied, so the next
        // launch doesn't meet the same broken file.
        for (const auto& file : c.unreadable) {
            EXPECT_FALSE(fs::exists(harness.dataFolder() / file)) << file;
        }
    }
}

TEST(AppModelStartup, ADataFolderThatCantBeReachedIsReportedAndNothingIsSavedOverIt) {
    test::AppModelHarness harness;
    // A regular file where the journal's folder should be.
    harness.writeDataFile("Journal", "not a folder");
    auto& model = harness.startModel();

    const fs::path journal = harness.dataFolder() / "Journal" / "journal.json";
    // Looking up a path below a regular file fails with the system's "Not a directory" error,
    // whose text the message carries in brackets. Unlike content that can't be parsed, nothing is
    // set aside here, and the message says that saving is held back.
    EXPECT_EQ(model.storageProblem(), "A data file couldn't be reached (Not a directory), so "
                                      "nothing is saved over it: journal.json in " +
                                          journal.parent_path().string() +
                                          ". Defaults are in use.");
    // Start-up must not have replaced the file with a folder in order to make the journal's path
    // work.
    EXPECT_TRUE(fs::is_regular_file(harness.dataFolder() / "Journal"));
}

// The queue runs only when the test drains it. The counts taken right after startModel are
// therefore those of start-up itself, and have to be zero.
TEST(AppModelStartup, FirstRequestsComeFromTheFirstPassOnceStartUpHasReturned) {
    test::AppModelHarness harness;
    harness.saveLocations({test::savedPlace("Buffalo", buffalo)});
    harness.startModel();

    const auto& live = harness.live;
    EXPECT_EQ(live.forecasts->points.callCount(), 0u);
    EXPECT_EQ(live.alerts->areaAlerts.callCount(), 0u);
    EXPECT_EQ(live.stormReports->reports.callCount(), 0u);
    EXPECT_EQ(live.radar->timelines.callCount(), 0u);

    harness.queue->drain();
    // The requests may reach the fakes only after drain has returned, so the test waits for each
    // call instead of reading the counts at once.
    EXPECT_TRUE(live.forecasts->points.waitForCalls(1));
    EXPECT_TRUE(live.alerts->areaAlerts.waitForCalls(1));
    EXPECT_TRUE(live.stormReports->reports.waitForCalls(1));
    EXPECT_TRUE(live.radar->timelines.waitForCalls(1));
}

// The cast drops the fraction of a second, and the conversion is needed because file times count
// from the file clock's own epoch, which need not be that of the system clock.
void setModified(const fs::path& file, Date date) {
    const std::chrono::sys_seconds time{
        std::chrono::seconds(static_cast<long long>(date.unixSeconds()))};
    fs::last_write_time(file, std::chrono::file_clock::from_sys(time));
}

// Names the cache gives its files: a URL's SHA-256 in hex and ".cache".
const std::string oldCacheName = std::string(64, 'a') + ".cache";
const std::string youngCacheName = std::string(64, 'b') + ".cache";

// Seven days are 7 × 86400 = 604800 seconds, and the two files lie one second on either side of
// that limit.
TEST(AppModelStartup, PrunesCachedResponsesOlderThanSevenDays) {
    test::AppModelHarness harness;
    harness.writeDataFile("Cache/" + oldCacheName, "{}");
    harness.writeDataFile("Cache/" + youngCacheName, "{}");
    const fs::path old = harness.cacheFolder() / oldCacheName;
    const fs::path young = harness.cacheFolder() / youngCacheName;
    setModified(old, harness.clock.now() - 604801);
    // Setting the time drops a fraction of a second, which makes the file up to a second older. It
    // still stays within the limit: 604799 plus less than 1 is below 604800.
    setModified(young, harness.clock.now() - 604799);

    harness.startModel();
    ASSERT_TRUE(harness.settle());
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(young));
}

// A prune that followed the link would delete files outside the cache. The target holds an old
// file with a cache name and an old folder, so both kinds of deletion would show.
TEST(AppModelStartup, ThePruneLeavesACacheFolderThatIsALinkAlone) {
    test::AppModelHarness harness;
    harness.writeDataFile("Elsewhere/" + oldCacheName, "{}");
    harness.writeDataFile("Elsewhere/Letters/letter.txt", "dear");
    const fs::path target = harness.dataFolder() / "Elsewhere";
    // The times are set after letter.txt was written, since adding a file to a folder renews the
    // folder's own modification time. Ten times 604800 seconds is 70 days, well past the limit.
    for (const fs::path& item : {target / oldCacheName, target / "Letters"}) {
        setModified(item, harness.clock.now() - 10 * 604800);
    }
    // The link takes the place of the cache folder, so nothing may have created that folder
    // before; creating the link would fail on an existing path.
    fs::create_directory_symlink(target, harness.cacheFolder());

    harness.startModel();
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(fs::exists(target / oldCacheName));
    EXPECT_TRUE(fs::exists(target / "Letters" / "letter.txt"));
}

// Names saved before they were cleaned on saving.
TEST(AppModelStartup, SavedNamesAreShownWithoutControlOrBidiCharacters) {
    test::AppModelHarness harness;
    // U+202E reverses the direction of the text after it. It is removed outright, with nothing in
    // its place, and the letters stay in their stored order.
    auto place = test::savedPlace("\u202EoffaluB", buffalo);
    place.subtitle = "Erie County\nNY";
    // The line break becomes one space while the two isolate characters around "NY" vanish, which
    // gives "Rochester NY". Dropping the break as well would run the words together.
    auto other = test::savedPlace("Rochester\n\u2067NY\u2069", rochester);
    harness.saveLocations({place, other});

    auto& model = harness.startModel();
    ASSERT_EQ(model.locations().size(), 2u);
    EXPECT_EQ(model.locations()[0].name, "offaluB");
    EXPECT_EQ(model.locations()[0].subtitle, "Erie County NY");
    EXPECT_EQ(model.locations()[1].name, "Rochester NY");
}

TEST(AppModelStartup, ClientCarriesTheUserAgentOfTheLoadedSettings) {
    test::AppModelHarness harness;
    AppSettings settings;
    settings.nwsContact = "spotter@example.com";
    harness.saveSettings(settings);
    harness.startModel();

    ASSERT_NE(harness.client, nullptr);
    EXPECT_EQ(harness.client->userAgent(),
              "Velmora/" + AppModel::version() + " (spotter@example.com)");
    // The version is pinned here, so raising it means changing this line too.
    EXPECT_EQ(AppModel::version(), "1.0.0");
}

// The lookup hands back an empty value for an id it doesn't know. It must not add an entry on the
// way, as the index operator of a map would, or reading would change the model.
TEST(AppModelStartup, WeatherOfAPlaceWithoutEntryIsEmptyAndCreatesNone) {
    test::AppModelHarness harness;
    auto& model = harness.startModel();

    const auto weather = model.weather(Uuid::random());
    EXPECT_FALSE(weather.point.fetched || weather.point.isLoading || weather.point.error);
    EXPECT_FALSE(weather.alerts.fetched || weather.alerts.isLoading || weather.alerts.error);
    EXPECT_TRUE(model.weather().empty());
}

// The selected place is looked up by id among the saved ones. An id that matches none gives no
// value, and so does having no id.
TEST(AppModelStartup, SelectedLocationIsNoneWhenTheIdNamesNoSavedPlace) {
    test::AppModelHarness harness;
    const auto place = test::savedPlace("Buffalo", buffalo);
    harness.saveLocations({place});
    auto& model = harness.startModel();
    EXPECT_EQ(model.selectedLocation(), place);

    model.setSelectedLocationID(Uuid::random());
    EXPECT_FALSE(model.selectedLocation().has_value());
    model.setSelectedLocationID(std::nullopt);
    EXPECT_FALSE(model.selectedLocation().has_value());
}

TEST(AppModelStartup, AssigningAnEqualValueNotifiesNobody) {
    struct Case {
        const char* name;
        // Pointer to the signal, so one loop can connect to a different signal for each case.
        void (AppModel::*changed)();
        std::function<void(AppModel&)> assignCurrent;
        std::function<void(AppModel&)> assignOther;
        int notifications = 1;
    };
    // One token is shared by two of the assignments below, so the focus they set is equal in every
    // part.
    const auto focus = AppModel::MapFocus{buffalo, 0.9, Uuid::random()};
    const Case cases[] = {
        {"section", &AppModel::sectionChanged,
         [](AppModel& m) { m.setSection(AppModel::Section::map); },
         [](AppModel& m) { m.setSection(AppModel::Section::alerts); }},
        {"showInspector", &AppModel::showInspectorChanged,
         [](AppModel& m) { m.setShowInspector(true); },
         [](AppModel& m) { m.setShowInspector(false); }},
        {"storageProblem", &AppModel::storageProblemChanged,
         [](AppModel& m) { m.setStorageProblem(std::nullopt); },
         [](AppModel& m) { m.setStorageProblem("Couldn't save your locations: Disk full."); }},
        {"mapFocus with a new token", &AppModel::mapFocusChanged,
         [](AppModel& m) { m.setMapFocus(std::nullopt); },
         [focus](AppModel& m) {
             // The first call changes the focus and the second assigns an equal one. The third
             // keeps centre and span but has a new token, which makes it a different value: two
             // notifications for three calls.
             m.setMapFocus(focus);
             m.setMapFocus(focus);
             m.setMapFocus(AppModel::MapFocus{focus.center, focus.spanDegrees, Uuid::random()});
         },
         2},
        {"selectedEntryID", &AppModel::selectedEntryIDChanged,
         [](AppModel& m) { m.setSelectedEntryID(std::nullopt); },
         [](AppModel& m) { m.setSelectedEntryID(Uuid::random()); }},
    };
    // One model serves all the cases. Each assignCurrent repeats the value that start-up left, so
    // a case that changed another case's property would break the later one.
    test::AppModelHarness harness;
    auto& model = harness.startModel();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int notified = 0;
        const auto connection = QObject::connect(&model, c.changed, [&notified] { ++notified; });
        c.assignCurrent(model);
        EXPECT_EQ(notified, 0);
        c.assignOther(model);
        EXPECT_EQ(notified, c.notifications);
        // The lambda refers to a counter that ends with this turn of the loop, so the connection
        // has to go before it does.
        QObject::disconnect(connection);
    }
}

TEST(AppModelStartup, CompletingOnboardingAgainStillSavesAndHidesTheWelcomeSheet) {
    test::AppModelHarness harness;
    auto& model = harness.startModel();
    int notified = 0;
    QObject::connect(&model, &AppModel::settingsChanged, [&notified] { ++notified; });
    const auto file = harness.dataFolder() / "settings.json";

    model.completeOnboarding();
    EXPECT_TRUE(model.settings().hasCompletedOnboarding);
    EXPECT_FALSE(model.showWelcome());
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(fs::exists(file));

    // With the file removed, its return proves that the second call saved again, although the
    // settings had not changed.
    fs::remove(file);
    model.completeOnboarding();
    ASSERT_TRUE(harness.settle());
    EXPECT_TRUE(fs::exists(file));
    // Both calls notify, unlike the setters that stay silent when an equal value is assigned.
    EXPECT_EQ(notified, 2);
}

// The points request serves as the measure of a refresh: one from start-up, none while offline, a
// second one on the return.
TEST(AppModelStartup, ReturnOfTheNetworkRefreshesEverythingNow) {
    test::AppModelHarness harness;
    harness.live.answerEverything();
    harness.saveLocations({test::savedPlace("Buffalo", buffalo)});
    auto& model = harness.startModel();
    harness.settle();
    const auto& points = harness.live.forecasts->points;
    ASSERT_EQ(points.callCount(), 1u);

    emit harness.reachability->pathChanged(false);
    // The monitor applies a path report only when the event loop runs, so the events are delivered
    // before the flag is read.
    test::drainEvents();
    EXPECT_FALSE(model.network()->isOnline());
    harness.settle();
    EXPECT_EQ(points.callCount(), 1u);

    // Moves the clock on, so the time the client records for the return differs from that of
    // start-up and the last check can tell them apart.
    harness.clock.advance(5);
    emit harness.reachability->pathChanged(true);
    test::drainEvents();
    harness.settle();
    EXPECT_EQ(points.callCount(), 2u);
    EXPECT_EQ(harness.client->freshAfter(), harness.clock.now());
}

TEST(AppModelSection, RawValuesAndTitles) {
    struct Case {
        AppModel::Section section;
        const char* raw;
        const char* title;
    };
    const Case cases[] = {
        {AppModel::Section::map, "map", "Map"},
        {AppModel::Section::lakeEffect, "lakeEffect", "Lake Effect"},
        {AppModel::Section::alerts, "alerts", "Alerts"},
        {AppModel::Section::journal, "journal", "Storm Journal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(rawValue(c.section), c.raw);
        EXPECT_EQ(title(c.section), c.title);
        EXPECT_EQ(sectionFromRaw(c.raw), c.section);
    }
    // Near misses: empty, wrong case, a hyphen and a trailing space. The text has to match a raw
    // value exactly, with no trimming or folding of case.
    for (const char* text : {"", "Map", "lake-effect", "journal "}) {
        EXPECT_FALSE(sectionFromRaw(text).has_value()) << text;
    }
}

} // namespace
} // namespace velmora
