/*
 * Checks which texts TileURLTemplate accepts as a tile address, how it fills in a tile's numbers,
 * and when the VELMORA_TILE_URL variable replaces the OpenStreetMap default.
 */
#include "Velmora/Map/TileURLTemplate.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace velmora {
namespace {

TEST(TileURLTemplateTests, OnlyWebAddressesWithEveryPlaceholderAreTaken) {
    struct Case {
        const char* text;
        bool accepted;
    };
    // The scheme may be in capitals, the placeholders may come in any order and a query may
    // follow. A missing {y}, a space or a line break is enough for a refusal.
    const Case cases[] = {
        {"https://tile.openstreetmap.org/{z}/{x}/{y}.png", true},
        {"HTTP://127.0.0.1:8080/tiles/{z}/{x}/{y}.png", true},
        {"https://tiles.example.org/{z}/{y}/{x}?style=muted", true},
        {"file:///etc/{z}/{x}/{y}", false},
        {"ftp://tiles.example.org/{z}/{x}/{y}.png", false},
        {"javascript:alert(1)//{z}{x}{y}", false},
        {"https://tiles.example.org/{z}/{x}.png", false},
        {"https://tiles.example.org/{z}/{x}/{y}.png -o /tmp/x", false},
        {"https://tiles.example.org/{z}/{x}/{y}\n.png", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TileURLTemplate::make(c.text).has_value(), c.accepted) << c.text;
    }
}

TEST(TileURLTemplateTests, OnlyThePlaceholdersAreReplacedAndOnlyByNumbers) {
    // {z} appears twice and both are replaced, while the unknown {q} stays as it is.
    const auto source = *TileURLTemplate::make("https://h.example/{z}/{x}/{y}.png?k={q}&z={z}");
    EXPECT_EQ(source.url({9, 140, 190}), "https://h.example/9/140/190.png?k={q}&z=9");
}

TEST(TileURLTemplateTests, EnvironmentTemplateIsUsedOnlyWhenUsable) {
    struct Case {
        std::optional<std::string> value;
        std::string expected;
    };
    const std::string openStreetMap(TileURLTemplate::openStreetMap);
    const Case cases[] = {
        {std::nullopt, openStreetMap},
        {"", openStreetMap},
        {"http://127.0.0.1:9/{z}/{x}/{y}.png", "http://127.0.0.1:9/{z}/{x}/{y}.png"},
        {"file:///{z}/{x}/{y}", openStreetMap},
    };
    for (const auto& c : cases) {
        // An unset variable and an empty one are separate cases. The last argument of setenv makes
        // it overwrite the value left by the case before.
        if (c.value) {
            setenv("VELMORA_TILE_URL", c.value->c_str(), 1);
        } else {
            unsetenv("VELMORA_TILE_URL");
        }
        EXPECT_EQ(TileURLTemplate::fromEnvironment().text(), c.expected) << c.value.value_or("-");
    }
    // The environment belongs to the whole process, so the variable is removed for the tests that
    // run after this one.
    unsetenv("VELMORA_TILE_URL");
}

} // namespace
} // namespace velmora
