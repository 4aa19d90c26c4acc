#pragma once

#include "ZodezudArir/Store/JSONFileStore.h"
#include "ZodezudArir/Store/JournalPhoto.h"
#include "ZodezudArir/Store/StormEntry.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace velmora {

// The storm journal on disk: "journal.json" and the "Photos" folder of photo copies, both in the
// journal folder. Keeps nothing in memory; every call goes to the file system.
class JournalStore {
public:
    // Why a photo was not imported.
    class PhotoError : public std::exception {
    public:
        enum class Kind {
            // Not a regular file, or not of an image kind that the content shows.
            notAnImage,
            // Larger than maxPhotoBytes.
            tooLarge,
            // The copy into the photos folder failed.
            unreadable,
            // The file's size at the end of the copy was not the size it had at the start, or
            // not what was copied: it changed while it was copied.
            changed
        };

        // `cause`: for a copy that could not be written (a full disk), the system's error.
        explicit PhotoError(Kind kind, std::error_code cause = {}) : kind_(kind), cause_(cause) {}

        Kind kind() const { return kind_; }
        const std::error_code& cause() const { return cause_; }
        const char* what() const noexcept override;

        bool operator==(const PhotoError& other) const { return kind_ == other.kind_; }
        std::size_t hash() const { return static_cast<std::size_t>(kind_); }

    private:
        Kind kind_;
        std::error_code cause_;
    };

    struct LoadResult {
        std::vector<StormEntry> entries;
        FileLoadOutcome outcome;
        int removedPhotos = 0;
    };

    // 60 MiB: the largest photo that is imported.
    static constexpr std::uintmax_t maxPhotoBytes = 62914560;

    // Touches nothing on disk.
    explicit JournalStore(std::filesystem::path directory);

    const std::filesystem::path& directory() const { return directory_; }
    const JSONFileStore<std::vector<StormEntry>>& file() const { return file_; }
    std::filesystem::path photosDirectory() const { return directory_ / "Photos"; }

    // The journal, latest start first (entries starting together keep their order in the file).
    std::pair<std::vector<StormEntry>, FileLoadOutcome> load() const;
    // load(), then, only after a clean load, removeOrphanPhotos.
    LoadResult loadAndRemoveOrphans() const;
    // Removes every regular file directly in the photos folder that no entry names, hidden files
    // excepted; returns how many were removed. It works only inside the data folder that holds
    // the journal folder: a journal or photos folder that is a link, and links and folders in
    // the photos folder, are never followed nor removed. While a set-aside journal exists (it
    // may name any photo, also in a part of it that was lost) nothing is removed.
    int removeOrphanPhotos(const std::vector<StormEntry>& keeping) const;

    // Writes the whole journal; throws the file store's errors unchanged.
    void save(const std::vector<StormEntry>& entries) const;
    // Writes the journal and only once it is on disk deletes the copies of `photos`, which it
    // no longer names; when the write throws, the copies stay for the journal still on disk.
    void saveDeletingPhotoFiles(const std::vector<StormEntry>& entries,
                                const std::vector<JournalPhoto>& photos) const;

    // Copies a picked file into the photos folder under a new name and returns its record. Throws
    // PhotoError, or std::filesystem::filesystem_error when the folder can't be created. The
    // picked file is only read; a link the user chose is followed to the file it names, which
    // must be a regular file. A copy is kept only when it is the whole file as it stood.
    JournalPhoto importPhoto(const std::filesystem::path& source) const;

    // The copy's location; none for a name that could lead out of the photos folder or to a
    // hidden file. Whether the file exists is not checked.
    std::optional<std::filesystem::path> url(const JournalPhoto& photo) const;

    // Removes the copies of the photos; failures (such as a copy gone already) are ignored.
    void deletePhotoFiles(const std::vector<JournalPhoto>& photos) const;

private:
    // Whether the open journal folder could be listed and holds no set-aside journal.
    bool holdsNoSetAsideJournal(int journalFolder) const;

    std::filesystem::path directory_;
    JSONFileStore<std::vector<StormEntry>> file_;
};

} // namespace velmora

template <> struct std::hash<velmora::JournalStore::PhotoError> {
    std::size_t operator()(const velmora::JournalStore::PhotoError& error) const {
        return error.hash();
    }
};
