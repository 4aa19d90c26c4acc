#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// Where the application keeps its files. Both folders are worked out anew at each access, from
// the XDG base-directory variables, so a changed environment takes effect at once.
struct AppPaths {
    AppPaths() = delete;

    // The application's id: the cache folder's name, the desktop entry's id and the window class.
    static constexpr std::string_view bundleID = "org.velmora.Velmora";

    // $XDG_DATA_HOME/Velmora, by default ~/.local/share/Velmora.
    static std::filesystem::path support();
    // $XDG_CACHE_HOME/<bundleID>/http, by default ~/.cache/<bundleID>/http.
    static std::filesystem::path httpCache();
};

} // namespace velmora
