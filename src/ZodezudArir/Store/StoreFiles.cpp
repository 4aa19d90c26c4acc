/*
 * Does the store's file work with POSIX calls. A save goes to a hidden temporary file beside the
 * target, which is synced, closed and renamed over it, and the folder is synced last; until the
 * rename the old file is untouched. Temporaries that a killed save left behind are later found by
 * name and age. Listing and removal work on open folder descriptors, so they stay with the folder
 * that was opened. Failures come out as filesystem_error, false, -1 or an empty optional, and
 * errno carries the reason for many of them.
 */
#include "ZodezudArir/Store/StoreFiles.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Store/FileDescriptor.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace velmora::StoreFiles {

namespace {

// mkostemp's "XXXXXX".
constexpr std::size_t temporarySuffixLength = 6;
constexpr time_t staleTemporaryAge = 3600;

// Reads errno at this point, so nothing that could change it may run between the failing call and
// this one.
[[noreturn]] void throwErrno(const char* what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path,
                                            std::error_code(errno, std::generic_category()));
}

bool isFolder(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Closes the descriptor and removes the temporary file unless the write went through.
class TemporaryFile {
public:
    // The temporary file lies in the target's own folder because rename can't cross file systems.
    // For journal.json the name looks like .journal.json.aB3xY9, the last six characters filled in
    // by mkostemp.
    explicit TemporaryFile(const std::filesystem::path& target)
        : path_((target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string()) {
        // mkostemp opens with O_CREAT | O_EXCL and mode 0600, so the file is never readable by
        // others, not even for a moment.
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            throwErrno("Couldn't create a temporary file", target);
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!committed_) {
            ::unlink(path_.c_str());
        }
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    void close(const std::filesystem::path& target) {
        // The descriptor is forgotten before it is closed, so the destructor won't close it again
        // even when this close fails and throws.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            throwErrno("Couldn't write the file", target);
        }
    }
    void commit() { committed_ = true; }

private:
    std::string path_;
    int fd_ = -1;
    bool committed_ = false;
};

void syncFolder(const std::filesystem::path& folder) {
    // Makes the rename itself durable. Some file systems refuse fsync on folders; the new
    // contents are in place by then, so a refusal is not a failed save.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The current UTC time as 2026-12-17T18-05-23Z, "-" standing in for ":" in a file name.
std::string setAsideStamp() {
    std::string stamp = internetDateTime(Date::now());
    std::replace(stamp.begin(), stamp.end(), ':', '-');
    return stamp;
}

} // namespace

void createFolders(const std::filesystem::path& folder) {
    std::filesystem::path current;
    for (const auto& component : folder) {
        current /= component;
        // For /a/b the components are the root, a and b, and the root is skipped. A trailing slash
        // gives an empty last component, skipped as well.
        if (component.empty() || current == current.root_path()) {
            continue;
        }
        if (::mkdir(current.c_str(), 0700) == 0) {
            // The umask may have narrowed the mode; make it exactly 0700.
            if (::chmod(current.c_str(), 0700) != 0) {
                throwErrno("Couldn't set the folder's permissions", current);
            }
            continue;
        }
        if (errno != EEXIST) {
            throwErrno("Couldn't create the folder", current);
        }
        // mkdir reports EEXIST for a plain file in the way too. stat follows links, so a link to a
        // folder is accepted.
        if (!isFolder(current)) {
            // Names the real obstacle, since EEXIST would not tell that the item is no folder.
            errno = ENOTDIR;
            throwErrno("Couldn't create the folder", current);
        }
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const auto written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // After a short write only the rest is tried again: if 4 of 10 bytes were taken, the view
        // shrinks to the last 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

void writeAtomically(const std::filesystem::path& file, std::string_view bytes) {
    // A throw before commit() makes the destructor remove the temporary file, and the exception
    // has already taken errno by then.
    TemporaryFile temporary(file);
    if (::fchmod(temporary.fd(), 0600) != 0) {
        throwErrno("Couldn't set the file's permissions", file);
    }
    // The bytes must be on disk before the rename, or a crash could leave the final name on an
    // empty or partial file.
    if (!writeAll(temporary.fd(), bytes) || ::fsync(temporary.fd()) != 0) {
        throwErrno("Couldn't write the file", file);
    }
    temporary.close(file);
    if (::rename(temporary.path().c_str(), file.c_str()) != 0) {
        throwErrno("Couldn't replace the file", file);
    }
    // The rename has used up the temporary name, so the destructor has nothing left to unlink.
    temporary.commit();
    syncFolder(file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path());
}

void removeStaleTemporaries(const std::filesystem::path& file) {
    const std::string prefix = "." + file.filename().string() + ".";
    // For journal.json the prefix has 14 characters, so a match is a name of exactly 20 that ends
    // in six letters or digits.
    const auto isTemporaryName = [&prefix](const std::string& name) {
        return name.size() == prefix.size() + temporarySuffixLength && name.starts_with(prefix) &&
               std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                           [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
    };
    // The comparison below is strict: a file modified exactly an hour ago stays. A younger one may
    // belong to a save still running.
    const auto before = ::time(nullptr) - staleTemporaryAge;
    const FileDescriptor folder(
        ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) {
        removeRegularFiles(folder.get(), [&](const std::string& name, const struct stat& info) {
            return isTemporaryName(name) && info.st_mtime < before;
        });
    }
}

int openFolderNotFollowing(const std::filesystem::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

int openFolderNotFollowing(int parent, const std::string& name) {
    return ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::optional<std::vector<std::string>> itemNames(int folder) {
    // The listing owns a copy, so closing it leaves `folder` open.
    const int copy = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    // When fdopendir fails it has not taken the copy over, so the copy is closed by hand below.
    DIR* listing = copy >= 0 ? ::fdopendir(copy) : nullptr;
    if (!listing) {
        if (copy >= 0) {
            ::close(copy);
        }
        return std::nullopt;
    }
    // The copy shares the read position with `folder`, which an earlier listing may have moved.
    ::rewinddir(listing);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // starts from zero.
    errno = 0;
    while (const dirent* item = ::readdir(listing)) {
        if (const std::string_view name = item->d_name; name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    // Taken before closedir, which may change errno itself.
    const bool complete = errno == 0;
    ::closedir(listing);
    if (!complete) {
        return std::nullopt;
    }
    return names;
}

int removeRegularFiles(
    int folder,
    const std::function<bool(const std::string& name, const struct stat& info)>& shouldRemove) {
    // The names are gathered before the first removal, so unlinking can't disturb a listing that
    // is still being read.
    const auto names = itemNames(folder);
    if (!names) {
        return 0;
    }
    int removed = 0;
    for (const auto& name : *names) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode) && shouldRemove(name, info) &&
            ::unlinkat(folder, name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    return removed;
}

std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file) {
    auto target = file;
    // journal.json becomes journal.unreadable-2026-12-17T18-05-23Z.json. A second move to the same
    // name within that second fails, and the file stays put.
    target.replace_extension("unreadable-" + setAsideStamp() + ".json");
    // RENAME_NOREPLACE: an earlier set-aside file under the same name is never overwritten.
    if (::renameat2(AT_FDCWD, file.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        return std::nullopt;
    }
    return target;
}

bool readPieces(int fd, const std::function<bool(std::string_view piece)>& take) {
    std::array<char, 65536> buffer; // filled by each read before it is handed on
    for (;;) {
        const auto count = ::read(fd, buffer.data(), buffer.size());
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            return false;
        }
        if (count == 0) {
            return true;
        }
        // The piece points into the buffer, which the next read overwrites, so `take` must use or
        // copy it before it returns.
        if (!take(std::string_view(buffer.data(), static_cast<std::size_t>(count)))) {
            return false;
        }
    }
}

std::string readWholeFile(const std::filesystem::path& file) {
    const FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.isOpen()) {
        throwErrno("Couldn't open the file", file);
    }
    std::string contents;
    // This callback accepts every piece, so false can only mean a failed read, whose errno is
    // still set. A folder can be opened read-only but fails here, at its first read.
    const bool complete = readPieces(fd.get(), [&contents](std::string_view piece) {
        contents += piece;
        return true;
    });
    if (!complete) {
        throwErrno("Couldn't read the file", file);
    }
    return contents;
}

} // namespace velmora::StoreFiles
