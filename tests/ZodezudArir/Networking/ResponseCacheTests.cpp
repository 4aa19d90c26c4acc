/*
 * Checks a response cache with two levels, memory and a folder of files, each of which can be
 * switched off: a memory size of 0 sends reads to the files, and no folder leaves memory alone. A
 * second cache built over the same folder starts with empty memory, so the tests use one to see
 * what really reached the disk. Bodies are stored as plain files named by a hash of the URL text,
 * and the modification date of the file serves as the storage date. Much of the rest concerns what
 * pruning may delete and what it has to leave alone.
 */
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Support/Bytes.h"
#include "ZodezudArir/Support/TemporaryFolder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace velmora {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

// In seconds. As the last constructor argument it is the age beyond which prune deletes a file.
constexpr double week = 604800;
const std::string a = "https://api.weather.gov/a";
const std::string b = "https://api.weather.gov/b";
const std::string c = "https://api.weather.gov/c";
const std::string d = "https://api.weather.gov/d";

// Dates of whole seconds only.
void setModificationDate(const fs::path& path, Date date) {
    const timespec time{static_cast<time_t>(date.unixSeconds()), 0};
    const timespec times[2] = {time, time};
    // Sets access and modification time together. With flags of 0 the call follows symbolic links,
    // so a link passed here would change its target.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class ResponseCacheTests : public ::testing::Test {
protected:
    // The iterator throws if the folder does not exist, so something has to be stored or created
    // first. The order of names is unspecified, and front() is meaningful only while there is a
    // single file.
    std::vector<fs::path> files() const {
        std::vector<fs::path> names;
        for (const auto& item : fs::directory_iterator(directory)) {
            names.push_back(item.path().filename());
        }
        return names;
    }

    // The order matters: root refers to the path held by folder, and directory is built from root.
    TemporaryFolder folder;
    const fs::path& root = folder.path();
    // Not created here. The cache makes it on its first store, which some tests check.
    const fs::path directory = root / "http";
    // The fraction is deliberate: a date that comes back from a file must equal this one, so whole
    // seconds in the modification time would not be enough.
    const Date now = Date(760000000.123456);
};

TEST_F(ResponseCacheTests, StoredEntryComesBackFromMemoryAndAfterARestartFromItsFile) {
    ResponseCache cache(directory, 400, week);
    cache.store(bytes("body"), a, now);

    auto fromMemory = cache.entry(a);
    ASSERT_TRUE(fromMemory);
    EXPECT_EQ(text(fromMemory->data), "body");
    EXPECT_EQ(fromMemory->storedAt, now);

    // Its memory is empty, so the entry can only come from the file.
    ResponseCache restarted(directory, 400, week);
    auto fromDisk = restarted.entry(a);
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(text(fromDisk->data), "body");
    EXPECT_EQ(fromDisk->storedAt, now);
    EXPECT_FALSE(restarted.entry(b));
}

TEST_F(ResponseCacheTests, NewCacheFoldersAreOwnerOnlyWhateverTheUmask) {
    const fs::path nested = root / "cache" / "velmora" / "http";
    // With a mask of 0 the folders get exactly the permissions the cache asks for, and any access
    // for others would show. The mask belongs to the whole process, so it is put back right after
    // the store.
    const mode_t previous = ::umask(0);
    ResponseCache(nested, 400, week).store(bytes("body"), a, now);
    ::umask(previous);

    for (const auto& created : {root / "cache", root / "cache" / "velmora", nested}) {
        SCOPED_TRACE(created.string());
        EXPECT_EQ(fs::status(created).permissions(), fs::perms::owner_all);
    }
}

TEST_F(ResponseCacheTests, ACacheFileThatIsALinkIsNoEntry) {
    ResponseCache(directory, 400, week).store(bytes("body"), "abc", now);
    // The name is the SHA-256 of "abc". The target of the link is a readable file, so the lookup
    // fails because of the link and not for lack of content.
    const fs::path file =
        directory / "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.cache";
    writeFile(root / "elsewhere", "not a response");
    fs::remove(file);
    fs::create_symlink(root / "elsewhere", file);

    EXPECT_FALSE(ResponseCache(directory, 400, week).entry("abc"));
}

TEST_F(ResponseCacheTests, FileIsNamedByTheSHA256OfTheURLTextAndHoldsOnlyTheBody) {
    ResponseCache cache(directory, 400, week);
    cache.store(bytes("body"), "abc", now);
    // A trailing space makes a different URL text and hence a second file: the text is hashed as
    // given, without trimming.
    cache.store(bytes("other"), "abc ", now);

    const fs::path file =
        directory / "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad.cache";
    EXPECT_EQ(readFile(file), "body");
    EXPECT_EQ(files().size(), 2u);
}

// Hits from memory share the stored body; one handed out keeps its bytes when the URL is
// stored again, in memory alone or with a folder.
TEST_F(ResponseCacheTests, AHandedOutBodyIsSharedAndOutlivesALaterStore) {
    for (const auto& cacheDirectory : {std::optional<fs::path>(), std::optional(directory)}) {
        SCOPED_TRACE(cacheDirectory ? "with a folder" : "in memory");
        ResponseCache cache(cacheDirectory, 400, week);
        cache.store(bytes("first body"), a, now - 60);
        const auto first = cache.entry(a);
        const auto again = cache.entry(a);
        ASSERT_TRUE(first && again);
        // The same address means both hits share one buffer. A later store puts a new body in its
        // place and does not write into the old one, so "first" keeps its text and date.
        EXPECT_EQ(first->data.bytes().data(), again->data.bytes().data());

        cache.store(bytes("second"), a, now);
        EXPECT_EQ(text(first->data), "first body");
        EXPECT_EQ(first->storedAt, now - 60);
        const auto later = cache.entry(a);
        ASSERT_TRUE(later);
        EXPECT_EQ(text(later->data), "second");
    }
}

TEST_F(ResponseCacheTests, StoringAgainReplacesTheFileWithoutLeavingOthers) {
    // Without memory the entry below has to come from the file, and the file count would reveal a
    // temporary file left behind by either store.
    ResponseCache cache(directory, 0, week);
    cache.store(bytes("old body"), a, now - 60);
    cache.store(bytes("new"), a, now);

    const auto entry = cache.entry(a);
    ASSERT_TRUE(entry);
    EXPECT_EQ(text(entry->data), "new");
    EXPECT_EQ(entry->storedAt, now);
    EXPECT_EQ(files().size(), 1u);
}

TEST_F(ResponseCacheTests, MemoryEvictsByFirstInsertion) {
    ResponseCache cache(std::nullopt, 3, week);
    // Room for three. Storing a again updates it but keeps its first place, so the order is a, b,
    // c and the arrival of d pushes out a. Evicting by latest use would have dropped b.
    for (const auto& url : {a, b, c, a, d}) {
        cache.store(bytes(url), url, now);
    }
    EXPECT_FALSE(cache.entry(a));
    for (const auto& url : {b, c, d}) {
        SCOPED_TRACE(url);
        const auto entry = cache.entry(url);
        ASSERT_TRUE(entry);
        EXPECT_EQ(text(entry->data), url);
    }
}

TEST_F(ResponseCacheTests, ReadingDoesNotMoveAnEntryBack) {
    ResponseCache cache(std::nullopt, 2, week);
    cache.store(bytes("a"), a, now);
    cache.store(bytes("b"), b, now);
    // This read would protect a in a cache that evicts by last use. Here a is still the oldest
    // insertion and goes when c arrives.
    ASSERT_TRUE(cache.entry(a));
    cache.store(bytes("c"), c, now);

    EXPECT_FALSE(cache.entry(a));
    EXPECT_TRUE(cache.entry(b));
}

TEST_F(ResponseCacheTests, WithoutMemoryEveryReadGoesToTheFile) {
    ResponseCache cache(directory, 0, week);
    cache.store(bytes("first"), a, now);
    const fs::path file = directory / files().front();

    writeFile(file, "changed on disk");
    // Set after the write, which changes the date itself. The entry then reports this date, so the
    // file's modification time is the only record of when a body was stored.
    setModificationDate(file, Date(759999970));
    const auto entry = cache.entry(a);

    ASSERT_TRUE(entry);
    EXPECT_EQ(text(entry->data), "changed on disk");
    EXPECT_EQ(entry->storedAt, Date(759999970));
}

TEST_F(ResponseCacheTests, WithoutADirectoryOnlyMemoryIsUsed) {
    ResponseCache cache(std::nullopt, 400, week);
    cache.store(bytes("body"), a, now);
    // Far past the disk age, but there is no folder to prune and memory entries are not removed by
    // age.
    cache.prune(now + 10 * week);

    EXPECT_TRUE(cache.entry(a));
    EXPECT_FALSE(fs::exists(directory));
    cache.removeAll();
    EXPECT_FALSE(cache.entry(a));
}

TEST_F(ResponseCacheTests, EmptyBodyIsAnEntry) {
    ResponseCache cache(directory, 0, week);
    // An empty body is a file of length zero. It must be told apart from a missing entry, which
    // would give no value at all.
    cache.store({}, a, now);

    const auto entry = cache.entry(a);
    ASSERT_TRUE(entry);
    EXPECT_TRUE(entry->data.empty());
}

TEST_F(ResponseCacheTests, PruneDeletesItemsOlderThanTheDiskAge) {
    ResponseCache cache(directory, 400, week);
    // Exactly one week old is kept, and one second more is deleted.
    cache.store(bytes("kept"), a, now - week);
    cache.store(bytes("pruned"), b, now - week - 1);
    cache.store(bytes("recent"), c, now);
    writeFile(directory / "stray.txt", "not a cache file");
    setModificationDate(directory / "stray.txt", now - 2 * week);
    fs::create_directory(directory / "folder");
    writeFile(directory / "folder" / "inner", "x");
    // Comes after writing the inner file, because adding a file to a folder renews the folder's
    // date.
    setModificationDate(directory / "folder", now - 2 * week);

    cache.prune(now);

    ResponseCache restarted(directory, 400, week);
    EXPECT_TRUE(restarted.entry(a));
    EXPECT_FALSE(restarted.entry(b));
    EXPECT_TRUE(restarted.entry(c));
    // What the cache did not write stays.
    EXPECT_EQ(files().size(), 4u);
    EXPECT_EQ(readFile(directory / "stray.txt"), "not a cache file");
    EXPECT_EQ(readFile(directory / "folder" / "inner"), "x");
    // Memory is not touched by a prune.
    EXPECT_TRUE(cache.entry(b));
}

TEST_F(ResponseCacheTests, PruneRemovesOnlyTheCachesOwnRegularFiles) {
    ResponseCache cache(directory, 400, week);
    cache.store(bytes("old"), a, now - 2 * week);
    // Taken while the folder still holds a single file, so front() is sure to be the cache's own.
    const fs::path own = directory / files().front();
    // The name a write in progress uses: a dot, the final name and a random ending. If the process
    // dies, such a file stays behind, and prune clears it once it is old enough.
    const fs::path killedWrite = directory / ("." + own.filename().string() + ".Ab12Cd");
    writeFile(killedWrite, "half");
    const fs::path named = directory / (std::string(64, 'e') + ".cache");
    fs::create_directory(named); // a folder under a cache file's name
    writeFile(named / "inner", "x");
    writeFile(root / "outside", "not ours");
    const fs::path link = directory / (std::string(64, 'f') + ".cache");
    fs::create_symlink(root / "outside", link);
    // The cache writes its hash in lower case, so 64 capital letters are not one of its names and
    // the file stays despite its age.
    const fs::path upper = directory / (std::string(64, 'A') + ".cache");
    writeFile(upper, "not a name the cache makes");
    for (const auto& item : {killedWrite, named, upper}) {
        setModificationDate(item, now - 2 * week);
    }

    cache.prune(now);

    EXPECT_FALSE(fs::exists(own));
    EXPECT_FALSE(fs::exists(killedWrite));
    EXPECT_EQ(readFile(named / "inner"), "x");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(root / "outside"), "not ours");
    EXPECT_TRUE(fs::exists(upper));
}

// The first start's prune of a cache folder that is a link to a folder of the user's.
TEST_F(ResponseCacheTests, PruneNeverFollowsACacheFolderThatIsALink) {
    const fs::path target = root / "Documents";
    // Puts a file in the target that is old enough and named correctly. Prune would delete it if
    // it followed the link, so the count of three below covers this file, the folder and the
    // notes.
    ResponseCache(target, 400, week).store(bytes("old"), a, now - 2 * week);
    fs::create_directory(target / "Letters");
    writeFile(target / "Letters" / "letter.txt", "dear");
    writeFile(target / "notes.txt", "notes");
    setModificationDate(target / "Letters", now - 2 * week);
    setModificationDate(target / "notes.txt", now - 2 * week);
    fs::create_directory_symlink(target, directory);

    ResponseCache(directory, 400, week).prune(now);

    EXPECT_EQ(std::distance(fs::directory_iterator(target), fs::directory_iterator()), 3);
    EXPECT_EQ(readFile(target / "Letters" / "letter.txt"), "dear");
    EXPECT_EQ(readFile(target / "notes.txt"), "notes");
}

TEST_F(ResponseCacheTests, DiscardForgetsOnlyTheBodyItWasGiven) {
    ResponseCache cache(directory, 400, week);
    cache.store(bytes("damaged"), a, now);
    cache.store(bytes("newer"), b, now);

    cache.discard(a, bytes("damaged"));
    // Here the stored body is "newer", so nothing is removed. Comparing the bytes keeps a caller
    // that found a damaged copy from deleting a good one stored in the meantime.
    cache.discard(b, bytes("damaged"));

    EXPECT_FALSE(cache.entry(a));
    // Asks a cache with empty memory, to show that the file is gone as well.
    EXPECT_FALSE(ResponseCache(directory, 400, week).entry(a));
    ASSERT_TRUE(cache.entry(b));
    EXPECT_EQ(text(cache.entry(b)->data), "newer");
    EXPECT_EQ(files().size(), 1u);
}

TEST_F(ResponseCacheTests, RemoveAllEmptiesBothLevelsAndTheNextStoreRecreatesTheFolder) {
    ResponseCache cache(directory, 400, week);
    cache.store(bytes("body"), a, now);

    cache.removeAll();
    EXPECT_FALSE(cache.entry(a));
    EXPECT_FALSE(fs::exists(directory));

    cache.store(bytes("again"), a, now);
    ResponseCache restarted(directory, 400, week);
    const auto entry = restarted.entry(a);
    ASSERT_TRUE(entry);
    EXPECT_EQ(text(entry->data), "again");
}

TEST_F(ResponseCacheTests, UnreadableFilesLookMissingAndFailedWritesKeepTheMemoryCopy) {
    fs::create_directories(directory);
    ResponseCache cache(directory, 0, week);
    cache.store(bytes("body"), a, now);
    const fs::path file = directory / files().front();
    fs::remove(file);
    // The path exists but cannot be read as a file. The cache reports no entry instead of an
    // error.
    fs::create_directory(file); // a folder where the file should be

    EXPECT_FALSE(cache.entry(a));

    ResponseCache blocked(root / "file-not-folder" / "http", 400, week);
    // A regular file now stands where a parent folder is needed, so the cache folder cannot be
    // created. The store does not throw, and the entry remains available from memory.
    writeFile(root / "file-not-folder", "");
    blocked.store(bytes("memory only"), a, now);
    const auto entry = blocked.entry(a);
    ASSERT_TRUE(entry);
    EXPECT_EQ(text(entry->data), "memory only");
}

TEST_F(ResponseCacheTests, ConcurrentStoresAndReadsKeepEveryEntryWhole) {
    // Four URLs compete for two places in memory, so entries are pushed out all the time and reads
    // are served from memory and files alike.
    ResponseCache cache(directory, 2, week);
    std::vector<std::jthread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&cache, t, this] {
            const std::string url = "https://api.weather.gov/" + std::to_string(t);
            for (int i = 0; i < 50; ++i) {
                // Each thread has a URL of its own and uses it as the body, so a mixed or
                // half-written entry shows up as a wrong text.
                cache.store(bytes(url), url, now + i);
                const auto entry = cache.entry(url);
                ASSERT_TRUE(entry);
                EXPECT_EQ(text(entry->data), url);
            }
        });
    }
    // Destroying the threads joins them. Counting earlier could include the temporary files of
    // stores still under way.
    threads.clear();
    EXPECT_EQ(files().size(), 4u);
}

} // namespace
} // namespace velmora
