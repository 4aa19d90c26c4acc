/*
 * Exercises a journal store that keeps entries in one JSON file and copies of imported photos in a
 * folder beside it. An import judges a picked file by type, content and size and returns a record
 * whose file name an entry can then hold; that name is the only tie between journal and photo.
 * Much of the rest concerns deletion: orphans go only after the journal loaded well, with no
 * set-aside journal about and no link in the way, and an entry's photos go only after the journal
 * without it is saved. The tests act on real files, some of them with process-wide limits or
 * thread names changed for the purpose.
 */
#include "ZodezudArir/Store/JournalStore.h"
#include "ZodezudArir/Support/TemporaryFolder.h"

#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace velmora {
namespace {

using namespace std::string_literals;
using testing::permissions;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;
using PhotoKind = JournalStore::PhotoError::Kind;

// The s suffix is needed because the text holds zero bytes: built from a plain literal, the string
// would end at the first one.
const std::string jpegHead = "\xFF\xD8\xFF\xE0\x00\x10JFIF\x00"s;

// An ISO media file start: an "ftyp" box with a major brand and compatible brands.
std::string ftyp(const std::string& major, const std::string& compatible) {
    // The box length counts itself, "ftyp", the major brand and four zero bytes, 16 in all, plus
    // the compatible brands: "mif1heic" gives 24. It is written as three zero bytes and this one,
    // so the brands must stay short enough for a single char.
    const auto size = static_cast<char>(16 + compatible.size());
    return "\x00\x00\x00"s + size + "ftyp" + major + "\x00\x00\x00\x00"s + compatible;
}

// Only the start time is required, since load orders by it. The id is random, so two entries with
// equal arguments are still different entries.
StormEntry entry(double startedAt, std::string title = {}, std::vector<JournalPhoto> photos = {}) {
    StormEntry entry;
    entry.id = Uuid::random();
    entry.title = std::move(title);
    entry.startedAt = Date(startedAt);
    entry.photos = std::move(photos);
    return entry;
}

// Takes the name unchecked, so tests can make records with names that an import would not produce,
// such as a path out of the folder.
JournalPhoto photoNamed(std::string fileName) {
    return JournalPhoto{Uuid::random(), std::move(fileName), "", Date(0)};
}

class JournalStoreTests : public ::testing::Test {
protected:
    // Turns a refusal into a test failure with its message and goes on with an empty record. Other
    // exceptions, such as filesystem errors, pass through.
    JournalPhoto importExpectingSuccess(const std::filesystem::path& source) {
        try {
            return store.importPhoto(source);
        } catch (const JournalStore::PhotoError& error) {
            ADD_FAILURE() << "refused: " << error.what();
        }
        return {};
    }

    // An empty result means the import succeeded. Only a PhotoError counts as a refusal, so a
    // filesystem error still fails the test that calls this.
    std::optional<PhotoKind> refusal(const std::filesystem::path& source) {
        try {
            store.importPhoto(source);
        } catch (const JournalStore::PhotoError& error) {
            return error.kind();
        }
        return std::nullopt;
    }

    bool photosFolderIsEmpty() const {
        std::error_code error;
        // A folder that was never created counts as empty, because a refused import may stop
        // before or after creating it. One that can't be listed counts as not empty, since
        // is_empty gives false on an error.
        return !std::filesystem::exists(store.photosDirectory()) ||
               std::filesystem::is_empty(store.photosDirectory(), error);
    }

    TemporaryFolder folder;
    JournalStore store{folder.path() / "Journal"};
    // Only a path: each test that uses it writes the file itself.
    std::filesystem::path picked = folder.path() / "picked";
};

TEST_F(JournalStoreTests, missingJournalIsEmptyAndTheFirstSaveCreatesAPrivateFolder) {
    const auto [entries, outcome] = store.load();
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(outcome, FileLoadOutcome::missing());
    // Loading must not create the folder, so that merely opening an empty journal leaves no trace
    // on disk.
    EXPECT_FALSE(std::filesystem::exists(store.directory()));

    store.save({entry(1)});
    EXPECT_EQ(permissions(store.directory()), 0700u);
    EXPECT_EQ(permissions(store.directory() / "journal.json"), 0600u);
    EXPECT_EQ(store.file().url(), store.directory() / "journal.json");
}

TEST_F(JournalStoreTests, loadSortsByStartLatestFirstKeepingTheFileOrderOfTies) {
    // The times are hours in seconds: 36000 is 10:00, 39600 is 11:00 and 43200 is 12:00. The two
    // at 43200 are told apart by title alone, so a sort that does not keep the order of equals
    // could swap them.
    store.save({entry(36000, "10:00"), entry(43200, "12:00 first"), entry(39600, "11:00"),
                entry(43200, "12:00 second")});
    const auto [entries, outcome] = store.load();
    EXPECT_EQ(outcome, FileLoadOutcome::loaded());
    std::vector<std::string> titles;
    for (const auto& e : entries) {
        titles.push_back(e.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"12:00 first", "12:00 second", "11:00", "10:00"}));
}

TEST_F(JournalStoreTests, photosAreRecognisedByTheirContentNotTheirName) {
    // The extension of the copy comes from the bytes, so "disguised.txt" becomes a png. For the
    // major brand "mif1" the compatible brands decide: with "heic" among them it is heic, without
    // it heif. The letter starts with "BM" yet is refused, so those two characters alone do not
    // make a bmp.
    const struct {
        std::string name;
        std::string contents;
        std::optional<std::string> extension; // none: refused as not an image
    } cases[] = {
        {"IMG_0001.jpg", jpegHead + "rest", "jpeg"},
        {"no-extension", jpegHead, "jpeg"},
        {"disguised.txt", "\x89PNG\r\n\x1A\n\x00\x00\x00\x0DIHDR"s, "png"},
        {"a.gif", "GIF89a\x01\x00\x01\x00"s, "gif"},
        {"intel.tif", "II*\x00\x08\x00\x00\x00"s, "tiff"},
        {"motorola.tif", "MM\x00*\x00\x00\x00\x08"s, "tiff"},
        {"a.webp", "RIFF\x24\x00\x00\x00WEBPVP8 "s, "webp"},
        {"a.bmp", "BM\x3A\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00"s, "bmp"},
        {"phone.heic", ftyp("heic", "mif1heic"), "heic"},
        {"generic.heic", ftyp("mif1", "mif1heic"), "heic"},
        {"plain.heif", ftyp("mif1", "mif1miaf"), "heif"},
        {"a.avif", ftyp("avif", "avifmif1miaf"), "avif"},
        {"drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", std::nullopt},
        {"notes.jpg", "Not an image at all", std::nullopt},
        {"empty.jpg", "", std::nullopt},
        {"letter.bmp", "BMW owners' club newsletter", std::nullopt},
        {"movie.heic", ftyp("isom", "isomavc1"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = folder.path() / c.name;
        writeFile(source, c.contents);
        if (!c.extension) {
            EXPECT_EQ(refusal(source), PhotoKind::notAnImage);
            continue;
        }
        // The two readings of the clock enclose the import, which bounds addedAt without a fixed
        // time.
        const auto before = Date::now();
        const auto photo = importExpectingSuccess(source);
        EXPECT_EQ(photo.fileName, photo.id.uuidString() + "." + *c.extension);
        EXPECT_TRUE(std::regex_match(photo.fileName,
                                     std::regex("[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\..+")));
        EXPECT_EQ(photo.caption, "");
        EXPECT_GE(photo.addedAt, before);
        EXPECT_LE(photo.addedAt, Date::now());
        const auto copy = store.url(photo);
        // The URL is optional and is dereferenced below, so the test has to stop here if the name
        // was not accepted.
        ASSERT_TRUE(copy);
        EXPECT_EQ(readFile(*copy), c.contents);
        // The copy is private whatever mode the picked file has.
        EXPECT_EQ(permissions(*copy), 0600u);
        EXPECT_EQ(readFile(source), c.contents) << "the picked file is left as it was";
    }
    EXPECT_EQ(permissions(store.photosDirectory()), 0700u);
    EXPECT_EQ(permissions(store.directory()), 0700u);
}

TEST_F(JournalStoreTests, onlyRegularFilesAreImported) {
    writeFile(picked, jpegHead);
    const auto pipe = folder.path() / "pipe.jpg";
    // Nothing writes to this pipe, so an import that simply opened it for reading would wait for
    // ever instead of refusing.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto subfolder = folder.path() / "folder.jpg";
    std::filesystem::create_directory(subfolder);
    // Creates the link and returns its path, so links can be made right inside the list of
    // sources.
    const auto linkTo = [this](const std::filesystem::path& target, const char* name) {
        const auto link = folder.path() / name;
        std::filesystem::create_symlink(target, link);
        return link;
    };

    for (const auto& source :
         {pipe, subfolder, std::filesystem::path("/dev/null"), folder.path() / "missing.jpg",
          linkTo(pipe, "pipe-link.jpg"), linkTo(subfolder, "folder-link.jpg"),
          linkTo(folder.path() / "missing.jpg", "dangling.jpg")}) {
        SCOPED_TRACE(source);
        // Missing files and dangling links get the same refusal as pipes, folders and devices;
        // links are judged by what they lead to.
        EXPECT_EQ(refusal(source), PhotoKind::notAnImage);
    }
    EXPECT_TRUE(photosFolderIsEmpty());
}

// The user chose the link: what it names is imported, and the copy is a file of our own.
TEST_F(JournalStoreTests, aLinkToAPhotoIsFollowedAndItsFileCopied) {
    writeFile(picked, jpegHead + "pixels");
    const auto link = folder.path() / "link.jpg";
    std::filesystem::create_symlink(picked, link);
    const auto photo = importExpectingSuccess(link);
    ASSERT_TRUE(store.url(photo));
    // Copying the link itself would leave the journal depending on a file that the user may move
    // or delete.
    EXPECT_FALSE(std::filesystem::is_symlink(*store.url(photo)));
    EXPECT_EQ(readFile(*store.url(photo)), jpegHead + "pixels");
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the picked link is left as it was";
}

// A file whose content is not the size it reports (as one cut short or grown while copied): a
// thread's name file, which the kernel reports as empty, holding a name that starts as a JPEG.
TEST_F(JournalStoreTests, aFileWhoseSizeMovesWhileItIsCopiedIsNotImported) {
    std::optional<PhotoKind> outcome;
    // The name set here belongs to the calling thread alone, and thread-self resolves to whichever
    // thread asks, so naming, checking and importing must share one thread. A failed ASSERT leaves
    // only the lambda; outcome then stays empty and fails the check after join.
    std::thread named([this, &outcome] {
        ASSERT_EQ(::prctl(PR_SET_NAME, "\xFF\xD8\xFF\xE0 storm", 0, 0, 0), 0);
        const std::filesystem::path comm = "/proc/thread-self/comm";
        // These two lines establish the mismatch: zero bytes reported, yet a JPEG start when read.
        // The import gets past the content check and must notice when what it copied differs from
        // the reported size.
        ASSERT_EQ(std::filesystem::file_size(comm), 0u);
        ASSERT_TRUE(readFile(comm).starts_with("\xFF\xD8\xFF"));
        outcome = refusal(comm);
    });
    named.join();
    EXPECT_EQ(outcome, PhotoKind::changed);
    EXPECT_TRUE(photosFolderIsEmpty()) << "no copy of it is kept";
    EXPECT_STREQ(JournalStore::PhotoError(PhotoKind::changed).what(),
                 "The image changed while it was copied");
}

TEST_F(JournalStoreTests, sizeLimitIsCheckedBeforeAnythingIsCopied) {
    // The oversized case comes first because it expects an empty photos folder, which the accepted
    // copy of the second case would fill. Together they show that the limit itself is allowed and
    // one byte more is not.
    for (const auto size : {JournalStore::maxPhotoBytes + 1, JournalStore::maxPhotoBytes}) {
        SCOPED_TRACE(size);
        writeFile(picked, jpegHead);
        // Extending the file this way leaves a hole, so it reaches its full size without that many
        // bytes being written.
        ASSERT_EQ(::truncate(picked.c_str(), static_cast<off_t>(size)), 0);
        if (size > JournalStore::maxPhotoBytes) {
            EXPECT_EQ(refusal(picked), PhotoKind::tooLarge);
            EXPECT_TRUE(photosFolderIsEmpty());
        } else {
            const auto photo = importExpectingSuccess(picked);
            EXPECT_EQ(std::filesystem::file_size(*store.url(photo)), size);
        }
    }
}

TEST_F(JournalStoreTests, aCopyThatCantBeWrittenCarriesTheWriteError) {
    // The 8192 extra bytes carry the file past the 4096 byte limit set below, so the copy starts
    // well and fails partway.
    writeFile(picked, jpegHead + std::string(8192, 'x'));
    // A file size limit makes the copy fail as a full disk would, for root as well.
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error code that the store can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again without privileges.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Hides the fixture's helper of the same name, which returns the kind alone; here the cause is
    // needed as well.
    std::optional<JournalStore::PhotoError> refusal;
    try {
        store.importPhoto(picked);
    } catch (const JournalStore::PhotoError& error) {
        refusal = error;
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Limit and handler apply to the whole process, so both are restored before the first
    // assertion, which may return early.
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind(), PhotoKind::unreadable);
    EXPECT_EQ(refusal->cause(), std::make_error_code(std::errc::file_too_large));
    // What was written before the failure has to be removed again, or it would remain as a cut-off
    // photo.
    EXPECT_TRUE(photosFolderIsEmpty());
}

TEST_F(JournalStoreTests, twoImportsOfOneFileGiveTwoCopies) {
    writeFile(picked, jpegHead);
    const auto first = importExpectingSuccess(picked);
    const auto second = importExpectingSuccess(picked);
    // Imports are not matched by content. Sharing one copy would mean that deleting a photo from
    // one entry takes it from another.
    EXPECT_NE(first.id, second.id);
    EXPECT_NE(first.fileName, second.fileName);
    EXPECT_TRUE(std::filesystem::exists(*store.url(first)));
    EXPECT_TRUE(std::filesystem::exists(*store.url(second)));
}

TEST_F(JournalStoreTests, photosFolderThatCannotBeCreatedGivesTheFileSystemError) {
    // A plain file holds the place of the journal folder, so no photos folder can be made below
    // it. That is trouble with the store rather than the image, hence a filesystem error and not a
    // PhotoError.
    writeFile(store.directory(), "a file where the journal folder should be");
    writeFile(picked, jpegHead);
    EXPECT_THROW(store.importPhoto(picked), std::filesystem::filesystem_error);
}

TEST_F(JournalStoreTests, onlySafeNamesResolveToAFile) {
    // A name must be non-empty, not hidden, and free of separators and "..". "a..b.png" is refused
    // although it would stay in the folder, while single dots, as in "photo.v2.png", are fine.
    const struct {
        const char* name;
        bool resolves;
    } cases[] = {
        {"", false},
        {".hidden.jpeg", false},
        {"..", false},
        {"sub/photo.jpeg", false},
        {"../journal.json", false},
        {"a..b.png", false},
        {"E621E1F8-C36C-495A-93FC-0C247A3E6E5F.jpeg", true},
        {"photo.v2.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No such photo has been written: a URL is worked out from the name and says nothing about
        // whether the file exists.
        const auto location = store.url(photoNamed(c.name));
        EXPECT_EQ(location.has_value(), c.resolves);
        if (location) {
            EXPECT_EQ(*location, store.photosDirectory() / c.name);
        }
    }
}

TEST_F(JournalStoreTests, cleanUpRemovesOnlyFilesThatNoEntryNamesExceptHiddenOnes) {
    EXPECT_EQ(store.removeOrphanPhotos({}), 0) << "no photos folder yet";

    std::filesystem::create_directories(store.photosDirectory() / "stray" / "deeper");
    writeFile(store.photosDirectory() / "stray" / "deeper" / "x.jpeg", "x");
    for (const auto* name : {"kept.jpeg", "orphan.jpeg", ".hidden"}) {
        writeFile(store.photosDirectory() / name, name);
    }
    writeFile(folder.path() / "elsewhere.jpeg", "not ours");
    // The link has an image name that no entry uses, yet it is not a regular file; it must stay,
    // and so must its target.
    std::filesystem::create_symlink(folder.path() / "elsewhere.jpeg",
                                    store.photosDirectory() / "link.jpeg");
    const std::vector<StormEntry> entries = {entry(1), entry(2, "", {photoNamed("kept.jpeg")})};

    // The folder holds five items: a subfolder, a link, a hidden file, the photo named by the
    // second entry, and the orphan. Only the last one counts.
    EXPECT_EQ(store.removeOrphanPhotos(entries), 1);
    EXPECT_TRUE(std::filesystem::exists(store.photosDirectory() / "kept.jpeg"));
    EXPECT_TRUE(std::filesystem::exists(store.photosDirectory() / ".hidden"));
    EXPECT_FALSE(std::filesystem::exists(store.photosDirectory() / "orphan.jpeg"));
    EXPECT_TRUE(std::filesystem::exists(store.photosDirectory() / "stray" / "deeper" / "x.jpeg"));
    EXPECT_TRUE(std::filesystem::is_symlink(store.photosDirectory() / "link.jpeg"));
    EXPECT_EQ(readFile(folder.path() / "elsewhere.jpeg"), "not ours");
}

TEST_F(JournalStoreTests, cleanUpNeverFollowsAPhotosFolderThatIsALink) {
    const auto target = folder.path() / "Pictures";
    std::filesystem::create_directories(target / "Holidays");
    writeFile(target / "beach.jpeg", "beach");
    writeFile(target / "Holidays" / "snow.jpeg", "snow");
    std::filesystem::create_directories(store.directory());
    std::filesystem::create_directory_symlink(target, store.photosDirectory());
    // An empty journal names no photo, so beach.jpeg would count as an orphan if the linked folder
    // were searched.
    writeFile(store.file().url(), "[]");

    EXPECT_EQ(store.loadAndRemoveOrphans().removedPhotos, 0);
    EXPECT_EQ(readFile(target / "beach.jpeg"), "beach");
    EXPECT_EQ(readFile(target / "Holidays" / "snow.jpeg"), "snow");
}

TEST_F(JournalStoreTests, cleanUpNeverGoesThroughAJournalFolderThatIsALink) {
    // The user's own folder, shaped like a journal folder.
    const auto target = folder.path() / "Mine";
    std::filesystem::create_directories(target / "Photos");
    writeFile(target / "Photos" / "own.jpeg", "own");
    // The journal behind the link is readable and empty, so nothing in its contents protects
    // own.jpeg; the link itself must stop the clean-up.
    writeFile(target / "journal.json", "[]");
    std::filesystem::create_directory_symlink(target, store.directory());

    EXPECT_EQ(store.loadAndRemoveOrphans().removedPhotos, 0);
    EXPECT_EQ(readFile(target / "Photos" / "own.jpeg"), "own");
}

TEST_F(JournalStoreTests, cleanUpNeverGoesThroughADataFolderThatIsALink) {
    const auto target = folder.path() / "Elsewhere";
    std::filesystem::create_directories(target / "Journal" / "Photos");
    writeFile(target / "Journal" / "Photos" / "own.jpeg", "own");
    writeFile(target / "Journal" / "journal.json", "[]");
    // Here the link is one level above the journal folder. Journal and Photos are both real
    // folders, so looking at those two alone would not reveal it.
    std::filesystem::create_directory_symlink(target, folder.path() / "Velmora");
    const JournalStore linked(folder.path() / "Velmora" / "Journal");

    EXPECT_EQ(linked.loadAndRemoveOrphans().removedPhotos, 0);
    EXPECT_EQ(readFile(target / "Journal" / "Photos" / "own.jpeg"), "own");
}

// A damaged disk cuts the journal; a new entry is saved; the photos the lost half named stay.
TEST_F(JournalStoreTests, cleanUpRemovesNothingWhileASetAsideJournalExists) {
    std::filesystem::create_directories(store.photosDirectory());
    for (const auto* name : {"first.jpeg", "second.jpeg", "new.jpeg", "orphan.jpeg"}) {
        writeFile(store.photosDirectory() / name, name);
    }
    store.save(
        {entry(1, "", {photoNamed("first.jpeg")}), entry(2, "", {photoNamed("second.jpeg")})});
    const auto whole = readFile(store.file().url());
    // Half of the text lacks the closing bracket of the list, so it can't be parsed and the next
    // load sets it aside.
    writeFile(store.file().url(), whole.substr(0, whole.size() / 2));
    ASSERT_EQ(store.loadAndRemoveOrphans().outcome.kind, FileLoadOutcome::Kind::setAside);
    store.save({entry(3, "", {photoNamed("new.jpeg")})});

    // The journal now loads well but names only new.jpeg, which makes first.jpeg and second.jpeg
    // look like orphans. The set-aside file may still be repaired and needs them.
    const auto result = store.loadAndRemoveOrphans();
    EXPECT_EQ(result.outcome.kind, FileLoadOutcome::Kind::loaded);
    // The clean-up stops as a whole while such a file exists: even orphan.jpeg, which neither
    // journal names, stays.
    EXPECT_EQ(result.removedPhotos, 0);
    for (const auto* name : {"first.jpeg", "second.jpeg", "new.jpeg", "orphan.jpeg"}) {
        EXPECT_TRUE(std::filesystem::exists(store.photosDirectory() / name)) << name;
    }
}

TEST_F(JournalStoreTests, cleanUpRemovesNothingWhileASetAsideJournalCantBeRead) {
    std::filesystem::create_directories(store.photosDirectory());
    writeFile(store.photosDirectory() / "photo.jpeg", "photo");
    // A folder under a set-aside name can't be read, for root too.
    std::filesystem::create_directories(store.directory() /
                                        "journal.unreadable-2026-12-17T18-05-23Z.json");
    writeFile(store.file().url(), "[]");

    // The journal itself loads and is empty, so only the set-aside item holds the clean-up back.
    // Since it can't show which photos it names, all are kept.
    EXPECT_EQ(store.loadAndRemoveOrphans().removedPhotos, 0);
    EXPECT_TRUE(std::filesystem::exists(store.photosDirectory() / "photo.jpeg"));
}

TEST(JournalStoreStartUpTests, startUpCleanUpRunsOnlyAfterACleanLoad) {
    // A missing journal is no proof that the photos are unwanted, so only the loaded empty list
    // lets the orphan go. The second row is valid JSON whose entry lacks its id, which is enough
    // to have it set aside.
    const struct {
        const char* journal; // none: no journal file
        FileLoadOutcome::Kind outcome;
        int removed;
    } cases[] = {
        {nullptr, FileLoadOutcome::Kind::missing, 0},
        {"[{\"title\": \"no id\"}]", FileLoadOutcome::Kind::setAside, 0},
        {"[]", FileLoadOutcome::Kind::loaded, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.journal ? c.journal : "no journal");
        // Each in a folder of its own: a journal set aside keeps every photo from then on.
        const TemporaryFolder folder;
        const JournalStore store(folder.path() / "Journal");
        const auto orphan = store.photosDirectory() / "orphan.jpeg";
        // Creates the journal folder as well, being its parent, so the journal can be written
        // directly below.
        std::filesystem::create_directories(store.photosDirectory());
        writeFile(orphan, "photo");
        if (c.journal) {
            writeFile(store.file().url(), c.journal);
        }
        const auto result = store.loadAndRemoveOrphans();
        EXPECT_TRUE(result.entries.empty());
        EXPECT_EQ(result.outcome.kind, c.outcome);
        EXPECT_EQ(result.removedPhotos, c.removed);
        EXPECT_EQ(std::filesystem::exists(orphan), c.removed == 0);
    }
}

TEST_F(JournalStoreTests, deletingPhotosTouchesOnlyTheirOwnCopies) {
    writeFile(picked, jpegHead);
    const auto photo = importExpectingSuccess(picked);
    store.save({entry(1)});
    const auto journalBefore = readFile(store.file().url());

    // From the photos folder, these two names would lead to the journal and to its folder. They
    // are skipped without an error, and the proper photo in the same call is still deleted.
    store.deletePhotoFiles({photo, photoNamed("../journal.json"), photoNamed("..")});
    EXPECT_FALSE(std::filesystem::exists(*store.url(photo)));
    EXPECT_EQ(readFile(store.file().url()), journalBefore);
    EXPECT_TRUE(std::filesystem::exists(store.photosDirectory()));

    store.deletePhotoFiles({photo}); // gone already: nothing to report
    EXPECT_TRUE(std::filesystem::exists(picked));
}

TEST_F(JournalStoreTests, photosOfADeletedEntryGoOnlyOnceTheJournalWithoutItIsSaved) {
    writeFile(picked, jpegHead);
    const auto photo = importExpectingSuccess(picked);
    const auto withPhoto = entry(2, "with photo", {photo});
    store.save({withPhoto, entry(1)});
    const auto journalBefore = readFile(store.file().url());

    // A journal that cannot be written (a number that is not finite) keeps the photo's copy.
    auto unsavable = entry(1);
    // JSON can't express this value, so encoding fails and the save throws, which stands in for
    // any failed write.
    unsavable.measurements.push_back({std::nan(""), Date(0), ""});
    // The save has to come before the deletion. The other way round, a failed save would leave a
    // journal on disk that names a photo already gone.
    EXPECT_ANY_THROW(store.saveDeletingPhotoFiles({unsavable}, withPhoto.photos));
    EXPECT_TRUE(std::filesystem::exists(*store.url(photo)));
    EXPECT_EQ(readFile(store.file().url()), journalBefore);

    // The same photos are passed again, now with entries that can be saved, so this time the
    // journal is replaced and the copy goes.
    store.saveDeletingPhotoFiles({entry(1)}, withPhoto.photos);
    EXPECT_FALSE(std::filesystem::exists(*store.url(photo)));
    EXPECT_EQ(store.load().first.size(), 1u);
}

} // namespace
} // namespace velmora
