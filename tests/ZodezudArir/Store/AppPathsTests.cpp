/*
 * Checks that AppPaths derives its two folders from the XDG variables, or from HOME when they are
 * unset, empty or relative, and reads them anew at each access.
 */
#include "ZodezudArir/Store/AppPaths.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora {
namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
public:
    // Runs at the end of each loop pass below, also when a check has failed, so no case inherits
    // the variables of the one before.
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    void set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid afterwards. An empty optional records that the variable was not set,
        // which differs from an empty text.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value) {
            ::setenv(name.c_str(), value, 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct PathCase {
    const char* dataHome;
    const char* cacheHome;
    const char* support;
    const char* httpCache;
};

TEST(AppPathsTests, foldersFollowTheXDGVariablesAtEachAccess) {
    const PathCase cases[] = {
        {"/tmp/data", "/tmp/cache", "/tmp/data/Velmora", "/tmp/cache/org.velmora.Velmora/http"},
        {nullptr, nullptr, "/home/snow/.local/share/Velmora",
         "/home/snow/.cache/org.velmora.Velmora/http"},
        {"", "", "/home/snow/.local/share/Velmora", "/home/snow/.cache/org.velmora.Velmora/http"},
        // Relative values are not allowed by the XDG rules and are ignored.
        {"relative/data", "relative/cache", "/home/snow/.local/share/Velmora",
         "/home/snow/.cache/org.velmora.Velmora/http"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.support);
        Environment environment;
        // Fixes the fallback paths, which would otherwise depend on the account that runs the
        // tests.
        environment.set("HOME", "/home/snow");
        environment.set("XDG_DATA_HOME", c.dataHome);
        environment.set("XDG_CACHE_HOME", c.cacheHome);
        EXPECT_EQ(AppPaths::support(), c.support);
        EXPECT_EQ(AppPaths::httpCache(), c.httpCache);
    }
}

} // namespace
} // namespace velmora
