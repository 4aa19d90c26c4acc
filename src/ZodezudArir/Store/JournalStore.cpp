#include "ZodezudArir/Store/JournalStore.h"

#include "ZodezudArir/Models/Uuid.h"
#include "ZodezudArir/Store/FileDescriptor.h"
#include "ZodezudArir/Store/ImageType.h"
#include "ZodezudArir/Store/StoreFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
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

bool copyContents(int input, int output) {
    return StoreFiles::readPieces(
        input, [output](std::string_view piece) { return StoreFiles::writeAll(output, piece); });
}

// Copies into a new file that nothing else may already occupy; a failed copy leaves no file.
void copyInto(int input, const std::filesystem::path& target) {
    FileDescriptor output(
        ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!output.isOpen()) {
        throw PhotoError(PhotoError::Kind::unreadable);
    }
    // The umask may have narrowed the mode; a failure to widen it back is harmless.
    ::fchmod(output.get(), 0600);
    // Flushed, so a journal saved right after never names a copy that a crash left incomplete.
    if (!copyContents(input, output.get()) || ::fsync(output.get()) != 0 || !output.close()) {
        ::unlink(target.c_str());
        throw PhotoError(PhotoError::Kind::unreadable);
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
    std::error_code error;
    std::filesystem::directory_iterator items(photosDirectory(), error);
    if (error) {
        return 0;
    }
    // Listed first and removed afterwards, so the removals cannot disturb the listing.
    std::vector<std::filesystem::path> orphans;
    for (const std::filesystem::directory_iterator end; items != end; items.increment(error)) {
        const auto name = items->path().filename().string();
        if (!named.contains(name) && !name.starts_with('.')) {
            orphans.push_back(items->path());
        }
    }
    int removed = 0;
    for (const auto& orphan : orphans) {
        std::error_code removeError;
        std::filesystem::remove_all(orphan, removeError);
        if (!removeError) {
            ++removed;
        }
    }
    return removed;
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
    // lstat and O_NOFOLLOW: links, devices, pipes and folders are refused, never followed.
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0 || !isRegularFile(info)) {
        throw PhotoError(PhotoError::Kind::notAnImage);
    }
    FileDescriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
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
    copyInto(input.get(), photosDirectory() / name);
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
