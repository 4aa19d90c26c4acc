#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace velmora::StoreFiles {

// Creates `folder` with every missing parent, each new folder with mode 0700; folders that exist
// already keep their mode. Throws std::filesystem::filesystem_error.
void createFolders(const std::filesystem::path& folder);

// Replaces `file` in one step with a complete file holding `bytes`, mode 0600: a reader (or a
// crash) sees either the old contents or the new ones, never a part. Throws
// std::filesystem::filesystem_error; on failure the old file is unchanged.
void writeAtomically(const std::filesystem::path& file, std::string_view bytes);

// Removes the temporary files (".<name>.XXXXXX") that saves of `file` left beside it when they
// were killed half-way, once last modified more than an hour ago (a save never takes that
// long). Only regular files go; failures are ignored.
void removeStaleTemporaries(const std::filesystem::path& file);

// Opens `folder` for listing; -1 when it can't be opened or is a link (leading elsewhere, so
// nothing in it is ours), errno then telling why.
int openFolderNotFollowing(const std::filesystem::path& folder);
// The same for the folder `name` in the open folder `parent`; -1 also when `parent` is.
int openFolderNotFollowing(int parent, const std::string& name);

// The names of the items directly in the open folder `folder`, "." and ".." left out; none when
// it can't be listed.
std::optional<std::vector<std::string>> itemNames(int folder);

// Removes each regular file directly in the open folder `folder` that `shouldRemove` accepts by
// its name and status; links, folders and other kinds are never followed nor removed. Returns
// how many were removed; failures are skipped.
int removeRegularFiles(
    int folder,
    const std::function<bool(const std::string& name, const struct stat& info)>& shouldRemove);

// Moves an unreadable data file beside itself as "<name>.unreadable-<UTC time>.json", the time in
// whole seconds with "-" for ":" (settings.unreadable-2026-12-17T18-05-23Z.json), never over an
// existing item. Returns the new location, or none when the file stayed where it was (errno then
// tells why).
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file);

// The whole contents of a file. Throws std::filesystem::filesystem_error (also for a folder).
std::string readWholeFile(const std::filesystem::path& file);

// Writes every byte to `fd`, retrying short writes. Returns false and leaves errno on failure.
bool writeAll(int fd, std::string_view bytes);

// Reads `fd` to its end and hands each piece read (up to 64 KiB) to `take`, retrying interrupted
// reads. Returns false when a read fails (errno left as it set it) or `take` returns false.
bool readPieces(int fd, const std::function<bool(std::string_view piece)>& take);

} // namespace velmora::StoreFiles
