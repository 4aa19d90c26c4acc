/*
 * Builds the data and cache folder paths by joining fixed names onto an XDG base folder, or onto a
 * default below the home folder; nothing is created or checked on disk.
 */
#include "ZodezudArir/Store/AppPaths.h"

#include <cstdlib>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace velmora {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry, so `found` is checked too. `pw_dir`
    // points into `buffer`; the returned path copies it before the buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/";
}

// The XDG rules: a variable that is unset, empty or not an absolute path is ignored.
std::filesystem::path baseFolder(const char* variable, const char* fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value != nullptr) {
        const std::filesystem::path path(value);
        if (path.is_absolute()) {
            return path;
        }
    }
    return homeFolder() / fallbackUnderHome;
}

} // namespace

std::filesystem::path AppPaths::support() {
    return baseFolder("XDG_DATA_HOME", ".local/share") / "Velmora";
}

std::filesystem::path AppPaths::httpCache() {
    return baseFolder("XDG_CACHE_HOME", ".cache") / std::string(bundleID) / "http";
}

} // namespace velmora
