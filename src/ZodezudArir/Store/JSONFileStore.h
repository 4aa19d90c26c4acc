#pragma once

#include "ZodezudArir/Store/JSONDecoder.h"
#include "ZodezudArir/Store/JSONEncoder.h"
#include "ZodezudArir/Store/StoreFiles.h"

#include <cerrno>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace velmora {

// How a load of a data file went; the same for every kind of file.
struct FileLoadOutcome {
    enum class Kind { loaded, missing, setAside, inaccessible };

    static FileLoadOutcome loaded() { return {Kind::loaded, {}, {}}; }
    static FileLoadOutcome missing() { return {Kind::missing, {}, {}}; }
    // `where` is the file's location now: its set-aside name, or its own name when it could not
    // be moved.
    static FileLoadOutcome setAside(std::filesystem::path where) {
        return {Kind::setAside, std::move(where), {}};
    }
    // The file could not even be looked for (a folder without search permission, a file in
    // place of a folder); it was left as it is. `reason` is the system's error text.
    static FileLoadOutcome inaccessible(std::filesystem::path file, std::string reason) {
        return {Kind::inaccessible, std::move(file), std::move(reason)};
    }

    // Whether a set-aside file was moved to its set-aside name.
    bool wasMoved() const {
        return kind == Kind::setAside &&
               url.filename().string().find(".unreadable-") != std::string::npos;
    }

    Kind kind = Kind::missing;
    std::filesystem::path url;
    std::string reason;

    bool operator==(const FileLoadOutcome&) const = default;
};

// Keeps one value as one JSON file. Holds nothing but the file's location, so copies of a store
// and stores on the same file read and write the same data.
template <class T> class JSONFileStore {
public:
    using LoadOutcome = FileLoadOutcome;

    explicit JSONFileStore(std::filesystem::path url) : url_(std::move(url)) {}

    const std::filesystem::path& url() const { return url_; }

    // Never throws: a missing file gives the default, an unreadable one is set aside (moved, never
    // over anything) and gives the default. Temporaries that saves killed half-way left are
    // swept first.
    std::pair<T, LoadOutcome> load(T defaultValue) const {
        StoreFiles::removeStaleTemporaries(url_);
        if (const auto error = lookingError()) {
            if (*error == std::errc::no_such_file_or_directory) {
                return {std::move(defaultValue), LoadOutcome::missing()};
            }
            return {std::move(defaultValue), LoadOutcome::inaccessible(url_, error->message())};
        }
        if (auto value = read()) {
            return {std::move(*value), LoadOutcome::loaded()};
        }
        const auto target = StoreFiles::moveAside(url_);
        return {std::move(defaultValue), LoadOutcome::setAside(target.value_or(url_))};
    }

    // Creates the folder (0700 for each new folder), encodes, and replaces the file atomically
    // with a file of mode 0600. An existing file that does not read as T is the user's only copy
    // of its contents: it is set aside first, and when that fails the save throws and leaves it.
    // Throws std::filesystem::filesystem_error, JSONEncoder::NonFiniteNumber or the error of T's
    // to_json, unchanged.
    void save(const T& value) const {
        StoreFiles::createFolders(url_.parent_path());
        const auto bytes = JSONEncoder::store().encode(value);
        keepUnreadableFile();
        StoreFiles::writeAtomically(url_, bytes);
    }

private:
    // Why the file can't be looked at; none when it is there. Only "no such file" means
    // missing: a folder without search permission or a file in place of a folder are errors.
    std::optional<std::error_code> lookingError() const {
        struct stat info {};
        if (::stat(url_.c_str(), &info) == 0) {
            return std::nullopt;
        }
        return std::error_code(errno, std::generic_category());
    }

    std::optional<T> read() const {
        try {
            return JSONDecoder::store().decode<T>(StoreFiles::readWholeFile(url_));
        } catch (const std::exception&) {
            // Why the file is unreadable is not reported; the set-aside file keeps the evidence.
            return std::nullopt;
        }
    }

    // Throws the move's own error (a read-only folder) when the file can't be set aside.
    void keepUnreadableFile() const {
        if (lookingError() || read()) {
            return;
        }
        if (!StoreFiles::moveAside(url_)) {
            const std::error_code moveError(errno, std::generic_category());
            throw std::filesystem::filesystem_error(
                "An unreadable file is in the way and couldn't be set aside", url_, moveError);
        }
    }

    std::filesystem::path url_;
};

} // namespace velmora
