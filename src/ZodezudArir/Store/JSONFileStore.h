#pragma once

#include "ZodezudArir/Store/JSONDecoder.h"
#include "ZodezudArir/Store/JSONEncoder.h"
#include "ZodezudArir/Store/StoreFiles.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace velmora {

// How a load of a data file went; the same for every kind of file.
struct FileLoadOutcome {
    enum class Kind { loaded, missing, setAside };

    static FileLoadOutcome loaded() { return {Kind::loaded, {}}; }
    static FileLoadOutcome missing() { return {Kind::missing, {}}; }
    // `where` is the file's location now: its set-aside name, or its own name when it could not
    // be moved.
    static FileLoadOutcome setAside(std::filesystem::path where) {
        return {Kind::setAside, std::move(where)};
    }

    Kind kind = Kind::missing;
    std::filesystem::path url;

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
        if (!present()) {
            return {std::move(defaultValue), LoadOutcome::missing()};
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
    // An error while looking (a folder without search permission) counts as nothing there.
    bool present() const {
        std::error_code error;
        return std::filesystem::exists(url_, error);
    }

    std::optional<T> read() const {
        try {
            return JSONDecoder::store().decode<T>(StoreFiles::readWholeFile(url_));
        } catch (const std::exception&) {
            // Why the file is unreadable is not reported; the set-aside file keeps the evidence.
            return std::nullopt;
        }
    }

    void keepUnreadableFile() const {
        if (!present() || read()) {
            return;
        }
        if (!StoreFiles::moveAside(url_)) {
            throw std::filesystem::filesystem_error(
                "An unreadable file is in the way and couldn't be set aside", url_,
                std::make_error_code(std::errc::file_exists));
        }
    }

    std::filesystem::path url_;
};

} // namespace velmora
