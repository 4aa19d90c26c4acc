/*
 * Keeps response bodies in a bounded memory map backed by files named after a hash of the URL. A
 * lookup tries memory, then the file, and puts a body found on disk back into memory; a store
 * writes the file first and memory second. The stored time travels as the file's modification
 * time, so a copy read by a later process keeps its age. Each public operation holds the one mutex
 * from start to end, while remember and file take no lock and rely on their caller holding it.
 */
#include "ZodezudArir/Networking/ResponseCache.h"

#include "ZodezudArir/Store/FileDescriptor.h"
#include "ZodezudArir/Store/StoreFiles.h"

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <openssl/evp.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace velmora {

namespace fs = std::filesystem;

namespace {

// Gives a URL of any length and characters a fixed-length name without slashes. Each byte becomes
// two digits, high half first (0xa7 gives "a7"), so 32 bytes make the 64 digits isOwnFileName
// expects.
std::string sha256Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        hex += hexDigits[digest[i] >> 4];
        hex += hexDigits[digest[i] & 0x0f];
    }
    return hex;
}

Date dateOf(const timespec& time) {
    return Date(static_cast<double>(time.tv_sec - static_cast<time_t>(Date::unixOffset)) +
                static_cast<double>(time.tv_nsec) / 1e9);
}

// Split in whole seconds and nanoseconds so that reading the time back gives the same Date.
timespec timespecOf(Date date) {
    const double seconds = date.secondsSinceReferenceDate();
    // Floor, not truncation, keeps the nanoseconds from going negative before the reference date:
    // -0.25 becomes -1 and 750000000.
    double whole = std::floor(seconds);
    long nanoseconds = std::lround((seconds - whole) * 1e9);
    // Rounding can reach a full second (0.9999999999 gives 1000000000), which futimens would
    // reject, so it is carried over.
    if (nanoseconds >= 1000000000L) {
        whole += 1;
        nanoseconds -= 1000000000L;
    }
    timespec time{};
    time.tv_sec = static_cast<time_t>(whole) + static_cast<time_t>(Date::unixOffset);
    time.tv_nsec = nanoseconds;
    return time;
}

std::optional<ResponseCache::Entry> readEntry(const fs::path& path) {
    // O_NOFOLLOW: a link in the cache folder leads to no response of ours.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    struct stat status {};
    // The time comes from the open descriptor, not the path, so it belongs to the same file as the
    // bytes read below.
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    const bool complete = StoreFiles::readPieces(file.get(), [&data](std::string_view piece) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(piece.data());
        data.insert(data.end(), bytes, bytes + piece.size());
        return true;
    });
    // A body read only in part counts as a miss.
    if (!complete) {
        return std::nullopt;
    }
    return ResponseCache::Entry{std::move(data), dateOf(status.st_mtim)};
}

// Writes a temporary file beside the target and renames it over the target, so the final
// name never shows a half-written body. The modification time is set before the rename.
void writeAtomically(const fs::path& path, const std::vector<std::uint8_t>& data, Date modified) {
    // In the same folder, because rename cannot cross file systems; the dot and suffix let prune
    // recognise a leftover.
    std::string temporaryName = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX"));
    FileDescriptor file(::mkostemp(temporaryName.data(), O_CLOEXEC));
    if (!file.isOpen()) {
        return;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    // Synced before the rename, so that a crash does not leave the final name on data that never
    // reached the disk.
    bool written = StoreFiles::writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    if (written) {
        const timespec times[2] = {timespecOf(modified), timespecOf(modified)};
        ::futimens(file.get(), times);
    }
    // close stands first so that it runs even after a failed write, and its own failure also
    // cancels the rename.
    written = file.close() && written;
    if (!written || ::rename(temporaryName.c_str(), path.c_str()) != 0) {
        ::unlink(temporaryName.c_str());
    }
}

// The names the cache gives its files: the SHA-256 of a URL in hex and ".cache", and the
// temporaries of writes killed half-way (".<name>.XXXXXX").
bool isOwnFileName(std::string_view name) {
    constexpr std::size_t hashLength = 64;
    constexpr std::string_view extension = ".cache";
    constexpr std::size_t temporarySuffix = 7; // mkostemp's ".XXXXXX"
    // A temporary name has 1 + 64 + 6 + 7 = 78 characters and is cut to the 70 of a final name, so
    // one check serves both.
    if (name.starts_with('.') &&
        name.size() == 1 + hashLength + extension.size() + temporarySuffix) {
        name = name.substr(1, hashLength + extension.size());
    }
    return name.size() == hashLength + extension.size() && name.ends_with(extension) &&
           std::all_of(name.begin(), name.begin() + hashLength,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

// The limit is raised to zero before the cast, since -1 as a std::size_t would be the largest
// limit instead of none.
ResponseCache::ResponseCache(std::optional<std::filesystem::path> directory, int memoryLimit,
                             double maxDiskAge)
    : directory_(std::move(directory)),
      memoryLimit_(static_cast<std::size_t>(std::max(memoryLimit, 0))), maxDiskAge_(maxDiskAge) {}

std::optional<ResponseCache::Entry> ResponseCache::entry(const std::string& url) {
    std::lock_guard lock(mutex_);
    if (const auto found = memory_.find(url); found != memory_.end()) {
        return found->second;
    }
    const auto path = file(url);
    if (!path) {
        return std::nullopt;
    }
    auto entry = readEntry(*path);
    if (entry) {
        remember(*entry, url);
    }
    return entry;
}

void ResponseCache::store(SharedBytes data, const std::string& url, Date storedAt) {
    std::lock_guard lock(mutex_);
    const auto path = file(url);
    if (path) {
        // Private like the data folders, whatever the umask; a failure shows in the write.
        try {
            StoreFiles::createFolders(path->parent_path());
        } catch (const fs::filesystem_error&) {
        }
        writeAtomically(*path, data, storedAt);
    }
    // Comes after the write, which still needs data before it is moved away. It runs even when the
    // write failed, so memory can serve the body.
    remember(Entry{std::move(data), storedAt}, url);
}

void ResponseCache::discard(const std::string& url, const SharedBytes& data) {
    std::lock_guard lock(mutex_);
    if (const auto found = memory_.find(url); found != memory_.end()) {
        // Contents are compared, not holders. A different body in memory was stored since, so the
        // file is left alone too.
        if (found->second.data.bytes() != data.bytes()) {
            return;
        }
        memory_.erase(found);
        std::erase(order_, url);
    }
    if (const auto path = file(url)) {
        // Checked apart from memory, because the entry may have been evicted there while its file
        // remains.
        if (const auto onDisk = readEntry(*path); onDisk && onDisk->data.bytes() == data.bytes()) {
            ::unlink(path->c_str());
        }
    }
}

void ResponseCache::removeAll() {
    std::lock_guard lock(mutex_);
    memory_.clear();
    order_.clear();
    if (directory_) {
        std::error_code ignored;
        fs::remove_all(*directory_, ignored);
    }
}

// Only the cache's own files go: a cache folder that is a link, and folders or files of
// others in it, are left alone.
void ResponseCache::prune(Date now) {
    std::lock_guard lock(mutex_);
    if (!directory_) {
        return;
    }
    const FileDescriptor folder(StoreFiles::openFolderNotFollowing(*directory_));
    if (!folder.isOpen()) {
        return;
    }
    StoreFiles::removeRegularFiles(
        folder.get(), [this, now](const std::string& name, const struct stat& info) {
            // A file exactly maxDiskAge_ old stays, and so does one dated after now.
            return isOwnFileName(name) && now - dateOf(info.st_mtim) > maxDiskAge_;
        });
}

// Replacing an entry keeps its URL's place in order_, so each URL is queued once. With a limit of
// 2, storing a, b, a, c evicts a, although it was refreshed. With a limit of 0 the new entry is
// dropped at once.
void ResponseCache::remember(Entry entry, const std::string& url) {
    auto [slot, inserted] = memory_.insert_or_assign(url, std::move(entry));
    if (inserted) {
        order_.push_back(url);
    }
    while (order_.size() > memoryLimit_) {
        memory_.erase(order_.front());
        order_.pop_front();
    }
}

std::optional<std::filesystem::path> ResponseCache::file(const std::string& url) const {
    if (!directory_) {
        return std::nullopt;
    }
    return *directory_ / (sha256Hex(url) + ".cache");
}

} // namespace velmora
