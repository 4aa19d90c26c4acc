/*
 * Checks how the app model edits the storm journal, both in memory and in the files under the
 * harness's data folder. Tests change the model, let the harness finish the pending work, then
 * read the journal back through a separate JournalStore and compare. Several tests delete
 * journal.json first, so that finding it again proves a new save. Photo imports finish later than
 * the call that starts them, so the helpers wait for the model's answer. Time comes from the
 * harness's clock, which the tests move by hand to tell stamps apart.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test::settleUntil;

using test::buffalo;
using test::rochester;

// A model without saved places whose first refresh pass has run; what it asked for waits.
class AppModelJournalTest : public ::testing::Test {
protected:
    // Entries made one after another, newest first in the journal.
    std::vector<Uuid> newEntries(AppModel& model, int count) {
        // The clock moves on after each entry, so no two start together: three entries made from
        // time t start at t, t+60 and t+120, and the clock ends at t+180. The order in memory then
        // matches the latest-first order that a load gives.
        for (int i = 0; i < count; ++i) {
            model.newEntry();
            harness.clock.advance(60);
        }
        std::vector<Uuid> ids;
        // Takes the ids of the whole journal, entries from before the call included; the new ones
        // come first, so ids[0] is the newest.
        for (const auto& entry : model.journal()) {
            ids.push_back(entry.id);
        }
        return ids;
    }

    // What is on disk once every save asked for has been written.
    std::vector<StormEntry> storedJournal() {
        // Saves are not finished when the model's call returns, so reading without this wait could
        // see an older file.
        harness.settle();
        return JournalStore(journalFolder()).load().first;
    }
    fs::path journalFolder() const { return harness.dataFolder() / "Journal"; }
    fs::path journalFile() const { return journalFolder() / "journal.json"; }

    // A file whose content is a PNG image's.
    fs::path pictureFile(const std::string& name) const {
        const auto path = harness.dataFolder() / name;
        // The length is passed because the content has zero bytes, at the first of which a plain C
        // string would end. The stream is a temporary, closed at the end of the statement, so the
        // file is complete when the path is returned.
        std::ofstream(path, std::ios::binary)
            << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 29);
        return path;
    }
    fs::path textFile(const std::string& name) const {
        const auto path = harness.dataFolder() / name;
        std::ofstream(path) << "not a picture";
        return path;
    }
    // Starts the import and runs what its copying posts until the model has answered.
    std::optional<std::string> addPhotos(AppModel& model, const std::vector<fs::path>& files,
                                         const Uuid& id) {
        // The outer optional tells whether the model has answered, the inner one whether the
        // answer holds a message. An answer without a message means that there is nothing to
        // report.
        std::optional<std::optional<std::string>> answer;
        model.addPhotos(files, id,
                        [&answer](std::optional<std::string> message) { answer = message; });
        EXPECT_TRUE(settleUntil(harness, [&answer] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    }
    bool copyExists(const JournalPhoto& photo) {
        // A copy is deleted only after the save that drops it, so pending work must finish before
        // the file is looked for.
        harness.settle();
        return fs::exists(journalFolder() / "Photos" / photo.fileName);
    }

    // Makes every later journal save fail: an entry holds a number that has no JSON form.
    void breakJournalSaves(AppModel& model, const Uuid& id) {
        // The result is dereferenced unchecked, so `id` must be in the journal.
        auto entry = *std::find_if(model.journal().begin(), model.journal().end(),
                                   [&id](const StormEntry& e) { return e.id == id; });
        // The journal is written as a whole, so this one entry blocks the saving of all of them
        // until it is deleted. The NaN also makes the entry unequal to itself, so journals that
        // hold it can't be compared with ==.
        entry.measurements.push_back(
            SnowMeasurement{std::numeric_limits<double>::quiet_NaN(), harness.clock.now(), ""});
        model.updateEntry(entry);
    }

    test::AppModelHarness harness;
};

TEST_F(AppModelJournalTest, ANewEntryComesFirstIsSelectedAndShowsTheJournal) {
    const auto place = test::savedPlace("Buffalo", buffalo);
    auto& model = harness.startSettled({place});
    const auto older = model.newEntry();
    // Leaves the journal section and clears the selected place, so the next entry has to switch
    // the section back and finds no place to take over.
    model.setSection(AppModel::Section::map);
    model.setSelectedLocationID(std::nullopt);
    // Gives the second entry a later start, which puts it first in the loaded file as well as in
    // memory.
    harness.clock.advance(3600);

    const auto entry = model.newEntry();

    EXPECT_EQ(model.journal(), (std::vector{entry, older}));
    EXPECT_EQ(model.selectedEntryID(), entry.id);
    EXPECT_EQ(model.selectedEntry(), entry);
    EXPECT_EQ(model.section(), AppModel::Section::journal);
    EXPECT_EQ(storedJournal(), model.journal());
    // Only the form of the title is checked, such as "Storm on January 9", so the test doesn't
    // depend on the harness's date.
    EXPECT_THAT(entry.title, ::testing::MatchesRegex("Storm on [A-Z][a-z]+ [0-9]{1,2}"));
    EXPECT_EQ(entry.placeName, "");
    EXPECT_FALSE(entry.coordinate.has_value());
    EXPECT_EQ(entry.startedAt, harness.clock.now());
    EXPECT_EQ(entry.createdAt, harness.clock.now());
    EXPECT_EQ(entry.updatedAt, harness.clock.now());
    EXPECT_FALSE(entry.endedAt.has_value());
    EXPECT_TRUE(entry.measurements.empty() && entry.photos.empty() && entry.snapshots.empty());
    // The older entry was made while a place was selected.
    EXPECT_EQ(older.placeName, "Buffalo");
    EXPECT_EQ(older.coordinate, buffalo);

    // The journal section is showing already, so one more entry must not announce a change of
    // section.
    int notified = 0;
    QObject::connect(&model, &AppModel::sectionChanged, [&notified] { ++notified; });
    model.newEntry();
    EXPECT_EQ(notified, 0);
}

TEST(AppModelJournal, DeletingTheSelectedEntrySelectsTheNextOlderOne) {
    // All positions count in the journal as it was before the deletion. With three entries,
    // deleting the selected one at 1 selects the one at 2, the next older; deleting the last one
    // at 2 has no older neighbour and falls back to 1.
    struct Case {
        const char* name;
        int count;
        std::size_t selected;
        std::size_t deleted;
        std::optional<std::size_t> selectedAfter;
    };
    const Case cases[] = {
        {"selected in the middle", 3, 1, 1, 2},
        {"selected last", 3, 2, 2, 1},
        {"the only entry", 1, 0, 0, std::nullopt},
        {"not the selected one", 3, 0, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        auto& model = harness.startModel();
        // The clock is not moved between these entries, so they start together. Loading keeps the
        // file's order for such entries, which lets the comparison with the disk below expect the
        // same order as in memory.
        for (int i = 0; i < c.count; ++i) {
            model.newEntry();
        }
        // A copy, so ids and positions stay usable after the model's own list has changed.
        const auto before = model.journal();
        model.setSelectedEntryID(before[c.selected].id);

        model.deleteEntry(before[c.deleted].id);

        auto expected = before;
        expected.erase(expected.begin() + static_cast<long>(c.deleted));
        EXPECT_EQ(model.journal(), expected);
        harness.settle();
        EXPECT_EQ(JournalStore(harness.dataFolder() / "Journal").load().first, expected);
        EXPECT_EQ(model.selectedEntryID(),
                  c.selectedAfter ? std::optional(before[*c.selectedAfter].id) : std::nullopt);
    }
}

TEST_F(AppModelJournalTest, AnUpdateKeepsThePositionAndStampsTheTime) {
    auto& model = harness.startSettled();
    const auto ids = newEntries(model, 3);
    // An edited copy of the middle entry; the model sees nothing of it until updateEntry.
    auto entry = model.journal()[1];
    entry.notes = "Thundersnow at 9 PM";
    // A start one day ahead would put the entry first if the model sorted again; it must stay at
    // position 1.
    entry.startedAt = harness.clock.now() + 86400;
    // Entries and clock stood at different times already, and this step also keeps the update's
    // stamp apart from the moment of editing.
    harness.clock.advance(30);

    model.updateEntry(entry);

    ASSERT_EQ(model.journal()[1].id, ids[1]);
    EXPECT_EQ(model.journal()[1].notes, "Thundersnow at 9 PM");
    EXPECT_EQ(model.journal()[1].updatedAt, harness.clock.now());
    // The file is read back latest start first; memory keeps its order.
    EXPECT_THAT(storedJournal(), ::testing::UnorderedElementsAreArray(model.journal()));

    // An entry the journal doesn't hold is neither added nor saved.
    fs::remove(journalFile());
    // With a random id the entry is unknown to the model. storedJournal() above has waited for the
    // earlier saves, so none of them can bring the removed file back.
    entry.id = Uuid::random();
    model.updateEntry(entry);
    EXPECT_EQ(model.journal().size(), 3u);
    EXPECT_FALSE(fs::exists(journalFile()));
}

TEST_F(AppModelJournalTest, APhotoCopyThatCantBeWrittenIsReportedAsSuchNotAsNoImage) {
    auto& model = harness.startSettled();
    const auto id = model.newEntry().id;
    // A file where the photos folder should be: the copy has nowhere to go.
    fs::create_directories(journalFolder());
    // The photos folder can't be created while a plain file has its name. The journal file lies
    // beside it and is not affected.
    std::ofstream(journalFolder() / "Photos") << "in the way";

    // The two files fail for different reasons: the text is no image, while the picture is one but
    // can't be copied. Each must appear under its own reason in the one message.
    const auto message = addPhotos(model, {textFile("notes.txt"), pictureFile("drift.png")}, id);

    ASSERT_TRUE(message);
    EXPECT_THAT(*message, testing::StartsWith("Not added (not a supported image, or larger than "
                                              "60 MB): notes.txt Not added (the copy couldn't "
                                              "be saved: "));
    // The reason in the brackets, between the checked beginning and this ending, is left open.
    EXPECT_THAT(*message, testing::EndsWith("): drift.png"));
    EXPECT_TRUE(model.journal().front().photos.empty());
}

// A file whose content is not the size it reports, as one cut short while copied: the name file
// of a thread named like a JPEG, which the kernel reports as empty.
TEST_F(AppModelJournalTest, APhotoThatChangesWhileItIsCopiedIsNamedAsChanged) {
    auto& model = harness.startSettled();
    const auto id = model.newEntry().id;
    // Two signals in opposite directions: `named` hands over the thread's id once its name is set,
    // and `done` lets the thread end.
    std::promise<pid_t> named;
    std::promise<void> done;
    // The thread must stay alive during the import, because its folder under /proc disappears with
    // it.
    std::thread holder([&named, finished = done.get_future()] {
        ::prctl(PR_SET_NAME, "\xFF\xD8\xFF\xE0 storm", 0, 0, 0);
        // Comes after the renaming, so the path below is not built before the file has its
        // content.
        named.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
        finished.wait();
    });
    // The file reports a size of 0, yet reading gives the 10 bytes of the name and a line break.
    // The 11 bytes copied don't match the size, which the import takes for a file that changed.
    const fs::path comm = "/proc/self/task/" + std::to_string(named.get_future().get()) + "/comm";

    const auto message = addPhotos(model, {comm, pictureFile("drift.png")}, id);
    // The thread waits for this signal, so joining before it would block forever.
    done.set_value();
    holder.join();

    EXPECT_EQ(message, "Not added (the file changed while it was copied): comm");
    // One failing file doesn't stop the rest: the picture named after it in the same call is
    // added.
    EXPECT_EQ(model.journal().front().photos.size(), 1u);
}

TEST_F(AppModelJournalTest, PhotosThatCantBeImportedAreNamedAndTheOthersAdded) {
    auto& model = harness.startSettled();
    const auto id = model.newEntry().id;
    // `added` is the number of photos that this case adds to the same entry, not the total.
    struct Case {
        const char* name;
        std::vector<fs::path> files;
        std::size_t added;
        std::optional<std::string> message;
    };
    // The files are written while this table is built, before the first case runs. gone.jpg is
    // never created, and a missing file is reported together with those that are no image.
    const Case cases[] = {
        {"no files", {}, 0, std::nullopt},
        {"first and third fail",
         {textFile("notes.txt"), pictureFile("drift.png"), harness.dataFolder() / "gone.jpg"},
         1,
         "Not added (not a supported image, or larger than 60 MB): notes.txt, gone.jpg"},
        {"all added", {pictureFile("a.png"), pictureFile("b.png")}, 2, std::nullopt},
    };
    std::size_t photos = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Moves the time and removes the file, so each case must set a new stamp and write the
        // journal anew. This holds for the case without files too: an empty list still stamps and
        // saves.
        harness.clock.advance(10);
        fs::remove(journalFile());

        EXPECT_EQ(addPhotos(model, c.files, id), c.message);

        // Photos pile up on one entry, so the expected totals are 0, 1 and 3.
        photos += c.added;
        const auto& entry = model.journal().front();
        ASSERT_EQ(entry.photos.size(), photos);
        EXPECT_EQ(entry.updatedAt, harness.clock.now());
        EXPECT_EQ(storedJournal(), model.journal());
        for (const auto& photo : entry.photos) {
            EXPECT_TRUE(copyExists(photo)) << photo.fileName;
        }
    }

    // A good picture for an entry that the journal doesn't hold gives no message and leaves the
    // existing entry's photos alone.
    EXPECT_EQ(addPhotos(model, {pictureFile("c.png")}, Uuid::random()), std::nullopt);
    EXPECT_EQ(model.journal().front().photos.size(), photos);
}

TEST_F(AppModelJournalTest, PhotosArriveWhenTheirCopiesAreDoneAndGoWithAnEntryDeletedMeanwhile) {
    auto& model = harness.startSettled();
    const auto ids = newEntries(model, 2);
    std::vector<std::optional<std::string>> answers;
    // Both imports answer into the same list, so its size tells when the two are done.
    const auto collect = [&answers](std::optional<std::string> message) {
        answers.push_back(message);
    };

    // Neither import is waited for, so both are still to be applied when the second entry is
    // deleted below.
    model.addPhotos({pictureFile("kept.png")}, ids[0], collect);
    model.addPhotos({pictureFile("orphan.png"), textFile("notes.txt")}, ids[1], collect);
    // The copies run on workers: nothing has changed before their results are applied.
    EXPECT_TRUE(model.journal()[0].photos.empty());
    // The import for this entry is under way. When its result arrives there is no entry to take
    // the photo, so the model has to remove the copy again.
    model.deleteEntry(ids[1]);
    ASSERT_TRUE(settleUntil(harness, [&answers] { return answers.size() == 2; }));

    ASSERT_EQ(model.journal().size(), 1u);
    ASSERT_EQ(model.journal()[0].photos.size(), 1u);
    EXPECT_TRUE(copyExists(model.journal()[0].photos[0]));
    EXPECT_EQ(storedJournal(), model.journal());
    // The deleted entry's copy is not left behind, and nothing is reported for it.
    EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
    // Counts what lies in the photos folder: two pictures were offered, and only the copy that the
    // remaining entry names may be left.
    std::size_t copies = 0;
    for ([[maybe_unused]] const auto& item : fs::directory_iterator(journalFolder() / "Photos")) {
        ++copies;
    }
    EXPECT_EQ(copies, 1u);
}

TEST_F(AppModelJournalTest, RemovingAPhotoTwiceSavesBothTimes) {
    auto& model = harness.startSettled();
    const auto id = model.newEntry().id;
    addPhotos(model, {pictureFile("a.png"), pictureFile("b.png")}, id);
    // A copy of the list, needed because the first photo is passed again after the entry has lost
    // it.
    const auto photos = model.journal().front().photos;
    ASSERT_EQ(photos.size(), 2u);

    model.removePhoto(photos[0], id);
    EXPECT_EQ(model.journal().front().photos, std::vector{photos[1]});
    EXPECT_FALSE(copyExists(photos[0]));
    EXPECT_TRUE(copyExists(photos[1]));

    harness.clock.advance(5);
    // Removed so that the second call has to write it again, though the photo is already gone from
    // the entry.
    fs::remove(journalFile());
    model.removePhoto(photos[0], id);
    EXPECT_EQ(model.journal().front().photos, std::vector{photos[1]});
    EXPECT_EQ(model.journal().front().updatedAt, harness.clock.now());
    EXPECT_EQ(storedJournal(), model.journal());
    // The copy was deleted by the first call; finding none the second time is not reported as a
    // problem.
    EXPECT_FALSE(model.storageProblem().has_value());
}

TEST_F(AppModelJournalTest, PhotoCopiesAreDeletedOnlyOnceTheJournalWithoutThemIsSaved) {
    // `drop` takes the photo out of the journal in one of two ways. `saveFails` is also the
    // expected answer to whether the copy still exists.
    struct Case {
        const char* name;
        std::function<void(AppModel&, const Uuid&, const JournalPhoto&)> drop;
        bool saveFails;
    };
    const auto deleteEntry = [](AppModel& m, const Uuid& id, const JournalPhoto&) {
        m.deleteEntry(id);
    };
    const auto removePhoto = [](AppModel& m, const Uuid& id, const JournalPhoto& photo) {
        m.removePhoto(photo, id);
    };
    const Case cases[] = {
        {"entry deleted", deleteEntry, false},
        {"entry deleted, save failed", deleteEntry, true},
        {"photo removed", removePhoto, false},
        {"photo removed, save failed", removePhoto, true},
    };
    auto& model = harness.startSettled();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Where only a photo is removed, its entry stays for the next round. Newer entries come
        // first, so ids[0] and ids[1] are still the two just made.
        const auto ids = newEntries(model, 2);
        addPhotos(model, {pictureFile("a.png")}, ids[0]);
        const auto photo = model.journal().front().photos.at(0);
        if (c.saveFails) {
            // The other entry is the one made unsavable, so the dropped photo and its entry play
            // no part in the failure.
            breakJournalSaves(model, ids[1]);
        }
        // Clears what an earlier round may have left, so that a round whose save works can be
        // checked for having no problem.
        model.setStorageProblem(std::nullopt);

        c.drop(model, ids[0], photo);

        // After a failed save the journal on disk still names the photo, so its copy stays.
        EXPECT_EQ(copyExists(photo), c.saveFails);
        if (c.saveFails) {
            // The message is checked only up to the start of the number's path, because the
            // position differs: the broken entry is at /0 once the entry above it is deleted, and
            // at /1 when only a photo went.
            EXPECT_THAT(model.storageProblem().value_or(""),
                        ::testing::StartsWith("Couldn't save the storm journal: The number at /"));
        } else {
            EXPECT_FALSE(model.storageProblem().has_value());
        }
        // Takes the broken entry away, so the journal can be saved again. The comparison after it
        // confirms this before the next round begins.
        model.deleteEntry(ids[1]);
        EXPECT_EQ(storedJournal(), model.journal());
    }
}

TEST_F(AppModelJournalTest, AFailedSaveKeepsTheChangeInMemory) {
    auto& model = harness.startSettled();
    const auto ids = newEntries(model, 2);
    // The journal on disk before the failing change, compared again at the end.
    const auto stored = storedJournal();

    breakJournalSaves(model, ids[0]);
    ASSERT_TRUE(harness.settle());

    // The path leads to the number: entry 0, its measurement 0, the depth.
    EXPECT_EQ(model.storageProblem(),
              "Couldn't save the storm journal: The number at /0/measurements/0/depthMM is not "
              "finite and can't be saved.");
    // The count is checked rather than the entry, since a NaN depth is not equal even to itself.
    EXPECT_EQ(model.journal().front().measurements.size(), 1u);
    EXPECT_EQ(storedJournal(), stored);
}

TEST_F(AppModelJournalTest, ASnapshotCapturesWhatEachPlaceHasLoaded) {
    const auto loaded = test::savedPlace("Buffalo", buffalo);
    const auto empty = test::savedPlace("Rochester", rochester);
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.temperatureC = -8;
    GridForecast grid;
    // Each value has a start, a length in seconds and an amount. The first runs from one hour ago
    // to 11 hours ahead, the second from there to 25 hours ahead, so a window of one day cuts off
    // the beginning of one and the end of the other.
    grid.snowfallAmount.values = {
        {{harness.clock.now() - 3600, 43200}, 120.0},
        {{harness.clock.now() + 39600, 50400}, 60.0},
    };
    WeatherAlert warning;
    warning.id = "warning";
    warning.event = "Lake Effect Snow Warning";
    warning.status = "Actual";
    warning.messageType = "Alert";
    warning.severity = "Severe";
    // Copied from the warning, so the two differ only in id and event.
    auto advisory = warning;
    advisory.id = "advisory";
    advisory.event = "Winter Weather Advisory";
    auto ended = warning;
    ended.id = "ended";
    ended.event = "Blizzard Warning";
    // Expired one second ago, so it must not appear in the snapshot although it is delivered with
    // the others.
    ended.expires = harness.clock.now() - 1;
    // Makes Rochester fail where Buffalo gets the given value, so one place has loaded data and
    // the other has none.
    const auto unless = [](const Coordinate& at, auto value) {
        if (at == rochester) {
            throw WeatherError::outsideCoverage();
        }
        return value;
    };
    auto& live = harness.live;
    live.answerEverything();
    live.forecasts->points.answerAll(
        [unless](const Coordinate& at) { return unless(at, test::fetched(test::pointOf("BUF"))); });
    live.alerts->pointAlerts.answerAll([unless, warning, advisory, ended](const Coordinate& at) {
        // Delivered in a different order from the one expected below, where the warning comes
        // before the advisory.
        return unless(at, test::fetched(std::vector{ended, advisory, warning}));
    });
    // Observations and grids would succeed for any request; Rochester stays without them because
    // its point lookup fails.
    live.forecasts->observations.succeedAll(test::fetched(observation));
    live.forecasts->grids.succeedAll(test::fetched(grid));
    auto& model = harness.startSettled({loaded, empty});
    // A snapshot takes what is loaded at that moment, so the test first waits for all three of
    // Buffalo's answers and for the failure of Rochester's alerts.
    ASSERT_TRUE(settleUntil(harness, [&] {
        const auto weather = model.weather(loaded.id);
        return weather.grid.fetched && weather.observation.fetched && weather.alerts.fetched &&
               model.weather(empty.id).alerts.error;
    }));
    const auto id = model.newEntry().id;
    // Moves the capture away from the entry's creation and shifts the day that is summed to
    // between 60 and 86460 seconds after the grid's reference time.
    harness.clock.advance(60);

    model.captureSnapshot(id);

    const auto& entry = model.journal().front();
    // One snapshot for each saved place, in their order; a place without data is captured as well.
    ASSERT_EQ(entry.snapshots.size(), 2u);
    const auto& full = entry.snapshots[0];
    EXPECT_EQ(full.placeName, "Buffalo");
    EXPECT_EQ(full.observation, observation);
    EXPECT_EQ(full.source, DataSource::nws);
    ASSERT_TRUE(full.forecastSnow24hMM.has_value());
    // 120 mm over 12 h, of which 10 h 59 min fall inside the next day, and 60 mm over 14 h, of
    // which 13 h 1 min do.
    EXPECT_NEAR(*full.forecastSnow24hMM, 120.0 * (39540.0 / 43200) + 60.0 * (46860.0 / 50400),
                1e-9);
    EXPECT_EQ(full.alertEvents,
              (std::vector<std::string>{"Lake Effect Snow Warning", "Winter Weather Advisory"}));
    const auto& bare = entry.snapshots[1];
    EXPECT_EQ(bare.placeName, "Rochester");
    // True when either is present, so both must be absent: unloaded snow stays without a value and
    // isn't recorded as 0.
    EXPECT_FALSE(bare.observation || bare.forecastSnow24hMM);
    EXPECT_TRUE(bare.alertEvents.empty());
    EXPECT_EQ(bare.source, DataSource::nws);
    EXPECT_EQ(full.capturedAt, harness.clock.now());
    // One capture gives all its snapshots the same time, but each its own id.
    EXPECT_EQ(bare.capturedAt, full.capturedAt);
    EXPECT_NE(bare.id, full.id);
    EXPECT_EQ(entry.updatedAt, harness.clock.now());
    EXPECT_EQ(storedJournal(), model.journal());

    // Nothing loaded in sample mode: the snapshots say so.
    model.setSampleMode(true);
    model.captureSnapshot(id);
    // Two more snapshots follow the first two, so index 2 is Buffalo's in sample mode. What was
    // loaded for it before must not be carried over.
    ASSERT_EQ(model.journal().front().snapshots.size(), 4u);
    EXPECT_EQ(model.journal().front().snapshots[2].source, DataSource::sample);
    EXPECT_FALSE(model.journal().front().snapshots[2].observation.has_value());
}

TEST_F(AppModelJournalTest, ASnapshotWithoutSavedPlacesStillStampsAndSaves) {
    auto& model = harness.startSettled();
    const auto id = model.newEntry().id;
    harness.clock.advance(60);
    // With the file gone, the comparison below holds only if the capture has saved, even though it
    // added nothing.
    fs::remove(journalFile());

    model.captureSnapshot(id);

    EXPECT_TRUE(model.journal().front().snapshots.empty());
    EXPECT_EQ(model.journal().front().updatedAt, harness.clock.now());
    EXPECT_EQ(storedJournal(), model.journal());

    // An unknown entry is the opposite case: nothing changes, so the file must not come back.
    fs::remove(journalFile());
    model.captureSnapshot(Uuid::random());
    EXPECT_FALSE(fs::exists(journalFile()));
}

} // namespace
} // namespace velmora
