#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Networking/SharedBytes.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {

// Raw bodies of successful responses keyed by the URL's exact text, in memory (first in,
// first out) and as one file per URL whose modification time is the stored time. It never
// judges age when reading, and file-system failures never reach the caller.
class ResponseCache {
public:
    struct Entry {
        // Shared with the copy in memory: a hit copies no bytes.
        SharedBytes data;
        Date storedAt;
    };

    // Without a directory the cache lives in memory only. A negative limit keeps nothing
    // in memory.
    ResponseCache(std::optional<std::filesystem::path> directory, int memoryLimit,
                  double maxDiskAge);

    std::optional<Entry> entry(const std::string& url);
    // Keeps `data` itself in memory: whoever handed it over shares it with later hits.
    void store(SharedBytes data, const std::string& url, Date storedAt);
    // Forgets the entry of `url`, in memory and on disk, while it still holds `data` (a body its
    // reader could not use); a body stored since stays.
    void discard(const std::string& url, const SharedBytes& data);
    // Empties memory and deletes the directory with everything in it.
    void removeAll();
    // Deletes every file of the cache's own in the directory last modified more than
    // `maxDiskAge` before `now`; never follows a link nor removes a folder or another's file.
    void prune(Date now);

private:
    void remember(Entry entry, const std::string& url);
    std::optional<std::filesystem::path> file(const std::string& url) const;

    const std::optional<std::filesystem::path> directory_;
    const std::size_t memoryLimit_;
    const double maxDiskAge_;

    // Also serialises the file work, so no two file operations of the cache overlap.
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> memory_;
    std::deque<std::string> order_;
};

} // namespace velmora
