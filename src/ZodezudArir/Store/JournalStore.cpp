#include "ZodezudArir/Store/JournalStore.h"

#include "ZodezudArir/Models/Uuid.h"
#include "ZodezudArir/Store/FileDescriptor.h"
#include "ZodezudArir/Store/ImageType.h"
#include "ZodezudArir/Store/StoreFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <unordered_set>

namespace velmora {

namespace {

using PhotoError = JournalStore::PhotoError;

bool isRegularFile(const struct stat& info) {
    return S_ISREG(info.st_mode);
}

std::optional<std::string> readHead(int fd) {
    std::string head(imageSignatureLength, '\0');
    for (;;) {
        const auto count = ::pread(fd, head.data(), head.size(), 0);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        head.resize(static_cast<std::size_t>(count));
        return head;
    }
}

std::error_code lastError() {
    return std::error_code(errno, std::generic_category());
}

// The bytes copied; none when a read or a write failed.
std::optional<std::uintmax_t> copyContents(int input, int output) {
    std::uintmax_t copied = 0;
    const bool complete = StoreFiles::readPieces(input, [output, &copied](std::string_view piece) {
        copied += piece.size();
        return StoreFiles::writeAll(output, piece);
    });
    return complete ? std::optional(copied) : std::nullopt;
}

// The size of the open file now; none when it can't be told.
std::optional<std::uintmax_t> currentSize(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uintmax_t>(info.st_size);
}

// Copies into a new file that nothing else may already occupy; a failed copy leaves no file,
// and so does a source whose size moved while it was read (cut short or grown).
void copyInto(int input, std::uintmax_t sizeAtStart, const std::filesystem::path& target) {
    FileDescriptor output(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!output.isOpen()) {
        throw PhotoError(PhotoError::Kind::unreadable, lastError());
    }
    // The umask may have narrowed the mode; a failure to widen it back is harmless.
    ::fchmod(output.get(), 0600);
    const auto copied = copyContents(input, output.get());
    // Flushed, so a journal saved right after never names a copy that a crash left incomplete.
    if (!copied || ::fsync(output.get()) != 0 || !output.close()) {
        const auto cause = lastError();
        ::unlink(target.c_str());
        throw PhotoError(PhotoError::Kind::unreadable, cause);
    }
    if (*copied != sizeAtStart || currentSize(input) != sizeAtStart) {
        ::unlink(target.c_str());
        throw PhotoError(PhotoError::Kind::changed);
    }
}

// A name that stays inside the photos folder and never names a hidden file.
bool isSafeFileName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos &&
           name.find("..") == std::string::npos && name.front() != '.';
}

} // namespace

const char* JournalStore::PhotoError::what() const noexcept {
    switch (kind_) {
    case Kind::notAnImage:
        return "The file is not a supported image";
    case Kind::tooLarge:
        return "The image is larger than 60 MB";
    case Kind::unreadable:
        return "The image couldn't be copied";
    case Kind::changed:
        return "The image changed while it was copied";
    }
    return "The image couldn't be imported";
}

JournalStore::JournalStore(std::filesystem::path directory)
    : directory_(std::move(directory)), file_(directory_ / "journal.json") {}

std::pair<std::vector<StormEntry>, FileLoadOutcome> JournalStore::load() const {
    auto [entries, outcome] = file_.load({});
    std::stable_sort(entries.begin(), entries.end(), [](const StormEntry& a, const StormEntry& b) {
        return a.startedAt > b.startedAt;
    });
    return {std::move(entries), std::move(outcome)};
}

JournalStore::LoadResult JournalStore::loadAndRemoveOrphans() const {
    auto [entries, outcome] = load();
    const int removed =
        outcome.kind == FileLoadOutcome::Kind::loaded ? removeOrphanPhotos(entries) : 0;
    return {std::move(entries), std::move(outcome), removed};
}

int JournalStore::removeOrphanPhotos(const std::vector<StormEntry>& keeping) const {
    std::unordered_set<std::string> named;
    for (const auto& entry : keeping) {
        for (const auto& photo : entry.photos) {
            named.insert(photo.fileName);
        }
    }
    // Each level from the data folder down is opened without following a link: a folder that is
    // a link leads elsewhere, and nothing there is ours.
    const FileDescriptor dataFolder(StoreFiles::openFolderNotFollowing(directory_.parent_path()));
    const FileDescriptor journalFolder(
        StoreFiles::openFolderNotFollowing(dataFolder.get(), directory_.filename().string()));
    const FileDescriptor photosFolder(
        StoreFiles::openFolderNotFollowing(journalFolder.get(), "Photos"));
    if (!photosFolder.isOpen() || !holdsNoSetAsideJournal(journalFolder.get())) {
        return 0;
    }
    return StoreFiles::removeRegularFiles(
        photosFolder.get(), [&named](const std::string& name, const struct stat&) {
            return !named.contains(name) && !name.starts_with('.');
        });
}

bool JournalStore::holdsNoSetAsideJournal(int journalFolder) const {
    // The set-aside name of journal.json, as the file store gives it.
    const std::string prefix = file_.url().stem().string() + ".unreadable-";
    const auto names = StoreFiles::itemNames(journalFolder);
    return names && std::none_of(names->begin(), names->end(), [&prefix](const std::string& name) {
               return name.starts_with(prefix) && name.ends_with(".json");
           });
}

void JournalStore::save(const std::vector<StormEntry>& entries) const {
    file_.save(entries);
}

void JournalStore::saveDeletingPhotoFiles(const std::vector<StormEntry>& entries,
                                          const std::vector<JournalPhoto>& photos) const {
    save(entries);
    deletePhotoFiles(photos);
}

JournalPhoto JournalStore::importPhoto(const std::filesystem::path& source) const {
    // The user chose this item: a link is followed to what it names, and that must be a regular
    // file. Devices, pipes and folders are refused; O_NONBLOCK keeps a pipe put in the file's
    // place after the first look from holding the open.
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0 || !isRegularFile(info)) {
        throw PhotoError(PhotoError::Kind::notAnImage);
    }
    FileDescriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!input.isOpen()) {
        throw PhotoError(PhotoError::Kind::unreadable);
    }
    if (::fstat(input.get(), &info) != 0 || !isRegularFile(info)) {
        throw PhotoError(PhotoError::Kind::notAnImage);
    }
    const auto head = readHead(input.get());
    if (!head) {
        throw PhotoError(PhotoError::Kind::unreadable);
    }
    const auto type = imageTypeOfContent(*head);
    if (!type) {
        throw PhotoError(PhotoError::Kind::notAnImage);
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxPhotoBytes) {
        throw PhotoError(PhotoError::Kind::tooLarge);
    }
    const auto id = Uuid::random();
    auto name = id.uuidString() + "." + std::string(preferredFilenameExtension(*type));
    StoreFiles::createFolders(photosDirectory());
    copyInto(input.get(), static_cast<std::uintmax_t>(info.st_size), photosDirectory() / name);
    return JournalPhoto{id, std::move(name), "", Date::now()};
}

std::optional<std::filesystem::path> JournalStore::url(const JournalPhoto& photo) const {
    if (!isSafeFileName(photo.fileName)) {
        return std::nullopt;
    }
    return photosDirectory() / photo.fileName;
}

void JournalStore::deletePhotoFiles(const std::vector<JournalPhoto>& photos) const {
    for (const auto& photo : photos) {
        if (const auto location = url(photo)) {
            std::error_code ignored;
            std::filesystem::remove(*location, ignored);
        }
    }
}

} // namespace velmora
