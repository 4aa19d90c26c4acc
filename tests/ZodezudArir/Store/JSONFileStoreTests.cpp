/*
 * Checks a JSON file store end to end against real files: values go out through save, come back
 * through load with an outcome, and the folder is then examined directly for modes, names and
 * leftovers. The fixture gives a test its own temporary folder, so nothing on disk is shared
 * between tests. Load takes the value to return when the file gives none, and its outcome tells a
 * missing file from one moved aside or one that could not be reached. A child process killed in
 * mid-save tests that a file is replaced whole, and a last table covers the decoder's date
 * formats.
 */
#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/SavedLocation.h"
#include "ZodezudArir/Store/AppSettings.h"
#include "ZodezudArir/Store/JSONDecoder.h"
#include "ZodezudArir/Store/JSONFileStore.h"
#include "ZodezudArir/Support/TemporaryFolder.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>
#include <regex>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using ::testing::HasSubstr;
using testing::permissions;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;
using Places = std::vector<SavedLocation>;

// Shared by all places that somePlaces makes, so places in one list differ by name, latitude and
// date but not by id.
const Uuid placeId = *Uuid::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

// Builds the same list for the same count, so a test can compare a loaded list with a fresh call
// instead of keeping the saved one. Index 2 gives "Place 2" at latitude 42.002, added at
// 758578022.5; the half second shows whether fractions survive the file.
Places somePlaces(std::size_t count = 1) {
    Places places;
    for (std::size_t index = 0; index < count; ++index) {
        places.emplace_back(placeId, "Place " + std::to_string(index),
                            Coordinate{42.0 + 0.001 * static_cast<double>(index), -78.8},
                            Date(758578020.5 + static_cast<double>(index)));
    }
    return places;
}

// The set-aside name for a UTC time, made with the C library rather than the store's own code.
std::string setAsideName(const std::string& stem, std::time_t unixTime) {
    std::tm parts{};
    ::gmtime_r(&unixTime, &parts);
    // The stamp takes 20 characters, as in 2026-12-17T18-05-23Z, plus the terminating zero, so 32
    // bytes are enough for four-digit years.
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H-%M-%SZ", &parts);
    return stem + ".unreadable-" + stamp + ".json";
}

// The clock the store stamps with: time() may read a coarser clock that lags it by a tick, so
// just after a second turns it would still name the second before.
std::time_t unixNow() {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

class JSONFileStoreTests : public ::testing::Test {
protected:
    // The order of these members matters: file is built from folder's path and store from file,
    // and members are initialised in the order they are declared.
    TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "locations.json";
    JSONFileStore<Places> store{file};
};

TEST_F(JSONFileStoreTests, missingFolderGivesDefaultAndCreatesNothing) {
    const JSONFileStore<Places> nested(folder.path() / "Velmora" / "locations.json");
    // The places passed in are the fallback, which load hands back when there is no file; an empty
    // list here could not be told from a default-made result.
    const auto [places, outcome] = nested.load(somePlaces());
    EXPECT_EQ(outcome, FileLoadOutcome::missing());
    EXPECT_EQ(places, somePlaces());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "Velmora"));
}

TEST_F(JSONFileStoreTests, saveCreatesPrivateFoldersAndFileAndLoadsBack) {
    // With no mask, the modes checked below are the ones the store asked for, not ones the
    // environment happened to narrow. The mask belongs to the whole process, so it is put back
    // before the checks.
    const auto oldMask = ::umask(0);
    ::chmod(folder.path().c_str(), 0755);
    const JSONFileStore<Places> nested(folder.path() / "share" / "Velmora" / "locations.json");
    nested.save(somePlaces(3));
    ::umask(oldMask);

    EXPECT_EQ(permissions(folder.path()), 0755u) << "a folder that existed keeps its mode";
    EXPECT_EQ(permissions(folder.path() / "share"), 0700u);
    EXPECT_EQ(permissions(folder.path() / "share" / "Velmora"), 0700u);
    EXPECT_EQ(permissions(nested.url()), 0600u);
    const auto [places, outcome] = nested.load({});
    EXPECT_EQ(outcome, FileLoadOutcome::loaded());
    EXPECT_EQ(places, somePlaces(3));
}

TEST_F(JSONFileStoreTests, saveMakesAnOlderFilePrivate) {
    // The old contents are a valid empty list, so the save is an ordinary replacement and only the
    // wider mode of the old file is at stake: it must not carry over.
    writeFile(file, "[]");
    ::chmod(file.c_str(), 0644);
    store.save(somePlaces());
    EXPECT_EQ(permissions(file), 0600u);
}

TEST_F(JSONFileStoreTests, fileIsPrettyPrintedWithSortedKeysAndNoAbsentOptionals) {
    store.save(somePlaces());
    const auto text = readFile(file);
    // Compact JSON would hold no line breaks at all, so a handful of them is enough to show
    // indentation without fixing the exact layout.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(text.find("subtitle"), std::string::npos);
    EXPECT_EQ(text.find("null"), std::string::npos);
    // A single place was saved, so the first match of a key is its position. Latitude and
    // longitude sit inside coordinate, which is why they come before id although they sort after
    // it.
    const auto addedAt = text.find("\"addedAt\"");
    const auto coordinate = text.find("\"coordinate\"");
    const auto latitude = text.find("\"latitude\"");
    const auto longitude = text.find("\"longitude\"");
    const auto id = text.find("\"id\"");
    const auto name = text.find("\"name\"");
    EXPECT_LT(addedAt, coordinate);
    EXPECT_LT(coordinate, latitude);
    EXPECT_LT(latitude, longitude);
    EXPECT_LT(longitude, id);
    EXPECT_LT(id, name);
    EXPECT_THAT(text, HasSubstr("\"E621E1F8-C36C-495A-93FC-0C247A3E6E5F\""));
    // Dates are written as plain numbers with their fraction kept, not as date text, although the
    // decoder also reads the latter.
    EXPECT_THAT(text, HasSubstr("758578020.5"));
}

TEST_F(JSONFileStoreTests, unreadableContentsAreSetAsideUnderTheStampedName) {
    // The cases fail at different stages: no text at all, valid JSON that is not a list, a list
    // item of the wrong shape, broken syntax, and a place whose date is a boolean. All must end
    // the same way, with the contents kept.
    const char* contents[] = {
        "",
        "null",
        "{}",
        "[{\"id\": 1}]",
        "[ not json",
        R"([{"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "name": "Home",
             "coordinate": {"latitude": 1, "longitude": 2}, "addedAt": true}])",
    };
    const std::regex namePattern(R"(locations\.unreadable-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\dZ\.json)");
    for (const auto* text : contents) {
        SCOPED_TRACE(text);
        // A folder for each case keeps the names free: two cases handled within one second would
        // otherwise want the same set-aside name.
        TemporaryFolder own;
        const JSONFileStore<Places> unreadable(own.path() / "locations.json");
        writeFile(unreadable.url(), text);

        const auto before = unixNow();
        const auto [places, outcome] = unreadable.load(somePlaces());
        const auto after = unixNow();

        EXPECT_EQ(places, somePlaces());
        ASSERT_EQ(outcome.kind, FileLoadOutcome::Kind::setAside);
        EXPECT_EQ(outcome.url.parent_path(), own.path());
        EXPECT_TRUE(std::regex_match(outcome.url.filename().string(), namePattern)) << outcome.url;
        bool stampInRange = false;
        // The stamp was taken somewhere between the two clock readings, so each second in between
        // is acceptable. If load starts at second 100 and ends at 101, either name passes.
        for (auto second = before; second <= after; ++second) {
            stampInRange |= outcome.url.filename() == setAsideName("locations", second);
        }
        EXPECT_TRUE(stampInRange) << outcome.url;
        EXPECT_EQ(readFile(outcome.url), text);
        EXPECT_FALSE(std::filesystem::exists(unreadable.url()));
    }
}

TEST_F(JSONFileStoreTests, folderInPlaceOfTheFileIsMovedAside) {
    std::filesystem::create_directory(file);
    // The file inside shows that the folder is moved with its contents, not emptied or replaced.
    writeFile(file / "inside", "kept");
    const auto [places, outcome] = store.load({});
    ASSERT_EQ(outcome.kind, FileLoadOutcome::Kind::setAside);
    EXPECT_NE(outcome.url, file);
    EXPECT_EQ(readFile(outcome.url / "inside"), "kept");
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Occupies every set-aside name the next seconds could give, each with its own contents.
std::vector<std::filesystem::path> occupySetAsideNames(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> taken;
    const auto now = unixNow();
    // Covers 32 names, from one second back to 30 ahead. The load and the refused save must both
    // happen inside this window, or they would find a free name.
    for (std::time_t second = now - 1; second <= now + 30; ++second) {
        taken.push_back(folder / setAsideName("locations", second));
        writeFile(taken.back(), "earlier set-aside " + std::to_string(second));
    }
    return taken;
}

TEST_F(JSONFileStoreTests, occupiedSetAsideNameKeepsBothFilesAndSavesRefuseToReplace) {
    writeFile(file, "user's only copy");
    const auto taken = occupySetAsideNames(folder.path());

    const auto [places, outcome] = store.load(somePlaces());
    // A set-aside outcome that carries the original path means the file is still there: no free
    // name was found for it.
    EXPECT_EQ(outcome, FileLoadOutcome::setAside(file));
    EXPECT_EQ(places, somePlaces());
    EXPECT_EQ(readFile(file), "user's only copy");

    // Writing now would destroy the contents that load could not move, so save tries to set them
    // aside too and throws when it can't.
    EXPECT_THROW(store.save(somePlaces(2)), std::filesystem::filesystem_error);
    EXPECT_EQ(readFile(file), "user's only copy");
    for (const auto& earlier : taken) {
        EXPECT_THAT(readFile(earlier), HasSubstr("earlier set-aside")) << earlier;
    }

    // Once a set-aside name is free, the next save moves the file aside and writes.
    for (const auto& earlier : taken) {
        std::filesystem::remove(earlier);
    }
    store.save(somePlaces(2));
    EXPECT_EQ(store.load({}).first, somePlaces(2));
    // Counts by contents because the new name depends on the clock. Exactly one match means the
    // old file was moved, neither lost nor duplicated.
    std::size_t keptCopies = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder.path())) {
        keptCopies += readFile(item.path()) == "user's only copy";
    }
    EXPECT_EQ(keptCopies, 1u);
}

TEST_F(JSONFileStoreTests, saveIntoAFolderThatCannotBeCreatedThrows) {
    // A regular file in the middle of the path makes creating the folders fail for root as well,
    // which a permission bit would not.
    writeFile(folder.path() / "plain-file", "x");
    const JSONFileStore<Places> blocked(folder.path() / "plain-file" / "Velmora" / "places.json");
    EXPECT_THROW(blocked.save(somePlaces()), std::filesystem::filesystem_error);
    EXPECT_EQ(readFile(folder.path() / "plain-file"), "x");
}

TEST_F(JSONFileStoreTests, numbersThatAreNotFiniteNeverReachTheFile) {
    const double values[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity()};
    store.save(somePlaces());
    const auto before = readFile(file);
    for (const double value : values) {
        SCOPED_TRACE(value);
        auto places = somePlaces(2);
        // The bad number sits in the second place, so the error must give index 1 in its path, and
        // an encoder that wrote places as it went would already have produced the first.
        places[1].coordinate.longitude = value;
        try {
            store.save(places);
            ADD_FAILURE() << "saved a number that is not finite";
        } catch (const JSONEncoder::NonFiniteNumber& error) {
            EXPECT_THAT(error.what(), HasSubstr("/1/coordinate/longitude"));
        }
        EXPECT_EQ(readFile(file), before);

        // The first store had a file to preserve; this one has none, so a refused save must not
        // leave an empty or partial file either.
        const JSONFileStore<AppSettings> settingsStore(folder.path() / "settings.json");
        AppSettings settings;
        settings.radarOpacity = value;
        EXPECT_THROW(settingsStore.save(settings), JSONEncoder::NonFiniteNumber);
        EXPECT_FALSE(std::filesystem::exists(settingsStore.url()));
    }
}

TEST_F(JSONFileStoreTests, onlyNoSuchFileIsMissingAndOtherLookingErrorsLeaveTheFilesAlone) {
    // A regular file where the store's folder should be.
    writeFile(folder.path() / "Data", "not a folder");
    const JSONFileStore<Places> blocked(folder.path() / "Data" / "locations.json");

    const auto [places, outcome] = blocked.load({});
    EXPECT_TRUE(places.empty());
    EXPECT_EQ(outcome.kind, FileLoadOutcome::Kind::inaccessible);
    EXPECT_EQ(outcome.url, folder.path() / "Data" / "locations.json");
    // Looking up a path through a regular file gives "not a directory" rather than "no such file".
    // Treating it as missing would tell the caller that no data exists when the store merely can't
    // look.
    EXPECT_EQ(outcome.reason, std::make_error_code(std::errc::not_a_directory).message());
    EXPECT_THROW(blocked.save(somePlaces()), std::filesystem::filesystem_error);
    EXPECT_EQ(readFile(folder.path() / "Data"), "not a folder");

    EXPECT_EQ(store.load({}).second, FileLoadOutcome::missing());
}

TEST_F(JSONFileStoreTests, saveLeavesNoTemporaryFileBehind) {
    store.save(somePlaces());
    store.save(somePlaces(2));
    std::size_t items = 0;
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.path())) {
        ++items;
    }
    EXPECT_EQ(items, 1u);
}

TEST_F(JSONFileStoreTests, loadSweepsTemporariesOfKilledSavesOlderThanAnHour) {
    store.save(somePlaces());
    // A file is swept only if it is hidden, carries this store's file name, ends in six letters or
    // digits and is over 3600 seconds old. The rows break one condition at a time: 3500 seconds,
    // another store's name, five characters, a dash, no leading dot.
    const struct {
        const char* name;
        std::time_t age;
        bool swept;
    } cases[] = {
        {".locations.json.a1B2c3", 3700, true},  {".locations.json.Zz9Yy8", 3500, false},
        {".settings.json.a1B2c3", 3700, false},  {".locations.json.a1B2c", 3700, false},
        {".locations.json.a1-2c3", 3700, false}, {"locations.json.a1B2c3", 3700, false},
    };
    for (const auto& c : cases) {
        writeFile(folder.path() / c.name, "[{\"half");
        const timespec time{unixNow() - c.age, 0};
        // The two elements are the access and the modification time, in that order; both are set
        // back so the age does not depend on which one is read.
        const timespec times[2] = {time, time};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder.path() / c.name).c_str(), times, 0), 0);
    }

    EXPECT_EQ(store.load({}).second, FileLoadOutcome::loaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::filesystem::exists(folder.path() / c.name), !c.swept);
    }
}

TEST_F(JSONFileStoreTests, processKilledWhileSavingLeavesACompleteFile) {
    // Small values: encoding is quick, so the kills mostly land inside the file operations.
    const auto one = somePlaces(1);
    const auto three = somePlaces(3);
    store.save(one);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child must never return into the test: it would run the rest of the suite and
            // remove the shared folder on its way out. It saves until killed, and a failed save
            // ends it with _exit, which skips destructors.
            for (unsigned count = 0;; ++count) {
                try {
                    store.save(count % 2 == 0 ? three : one);
                } catch (...) {
                    ::_exit(2);
                }
            }
        }
        // Waits 5 to 11 milliseconds, as in 7 for round 9, so that the kills land at different
        // points of a save.
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + round % 7));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Waiting first ensures the child is gone before the file is read. An exit with code 2,
        // from a save that threw, is not a signal and fails here.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself";

        const auto [places, outcome] = store.load({});
        ASSERT_EQ(outcome, FileLoadOutcome::loaded());
        // Which save was last to finish is unknown, so either list is right; what may not appear
        // is a mixture or a cut-off file.
        EXPECT_TRUE(places == one || places == three);
        EXPECT_EQ(permissions(file), 0600u);
    }
}

// Either seconds is set and error is null, or seconds is empty and error holds the end of the
// expected message.
struct DateCase {
    const char* json;
    std::optional<double> seconds;
    const char* error;
};

TEST(JSONDecoderTests, datesReadAsNumbersOrInternetDateTimes) {
    // Numbers count seconds from the start of 2001 in UTC. That moment to 2025-01-15 is 8780 days,
    // or 758592000 seconds, and 14:30 adds 52200, giving 758644200. The -05:00 row names the same
    // instant, and a date without a time is refused.
    const DateCase cases[] = {
        {"0", 0.0, nullptr},
        {"758644200.25", 758644200.25, nullptr},
        {R"("2025-01-15T14:30:00Z")", 758644200.0, nullptr},
        {R"("2025-01-15T09:30:00-05:00")", 758644200.0, nullptr},
        {R"("2025-01-15T14:30:00.250Z")", 758644200.25, nullptr},
        {R"("2025-01-15")", std::nullopt, "Not a date: 2025-01-15"},
        {R"("")", std::nullopt, "Not a date: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        if (c.seconds) {
            EXPECT_EQ(JSONDecoder::store().decode<Date>(c.json), Date(*c.seconds));
            continue;
        }
        try {
            JSONDecoder::store().decode<Date>(c.json);
            ADD_FAILURE() << "read as a date";
        } catch (const nlohmann::json::exception& error) {
            // The library puts its own prefix before the message, so only the end is compared.
            EXPECT_TRUE(std::string_view(error.what()).ends_with(c.error)) << error.what();
        }
    }
    EXPECT_THROW(JSONDecoder::store().decode<Date>("true"), nlohmann::json::type_error);
}

} // namespace
} // namespace velmora
