/*
 * Checks a tile address once, when the template is made, and then fills in tile numbers without
 * further checks. `make` is the gate for both the environment's text and the built-in address, so
 * `url` can rely on a web scheme, no spaces and all three placeholders.
 */
#include "Velmora/Map/TileURLTemplate.h"

#include "Velmora/Components/NumberText.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace velmora {

namespace {

// The order must match `numbers` in `url`, which is indexed by the position found here.
constexpr std::array<std::string_view, 3> placeholders = {"{z}", "{x}", "{y}"};

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char c) {
               // Only the text is lowered, so the prefix must be given in lower case.
               return std::tolower(static_cast<unsigned char>(c)) == expected;
           });
}

bool hasWebScheme(std::string_view text) {
    return startsWithIgnoringCase(text, "https://") || startsWithIgnoringCase(text, "http://");
}

// Spaces and control characters would let the text turn into something other than one address.
bool isPrintableWithoutSpaces(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        // As a signed char, a byte above 0x7f would be negative and fail the test; unsigned, it
        // passes.
        const auto byte = static_cast<unsigned char>(c);
        return byte > 0x20 && byte != 0x7f;
    });
}

} // namespace

std::optional<TileURLTemplate> TileURLTemplate::make(std::string_view text) {
    const bool hasAllPlaceholders =
        std::all_of(placeholders.begin(), placeholders.end(),
                    [text](std::string_view p) { return text.find(p) != std::string_view::npos; });
    if (!hasWebScheme(text) || !isPrintableWithoutSpaces(text) || !hasAllPlaceholders) {
        return std::nullopt;
    }
    return TileURLTemplate(std::string(text));
}

TileURLTemplate TileURLTemplate::fromEnvironment() {
    const char* value = std::getenv(std::string(environmentVariable).c_str());
    // An empty variable counts as unset and gives no warning.
    if (value != nullptr && *value != '\0') {
        if (auto custom = make(value)) {
            return *custom;
        }
        qWarning("VELMORA_TILE_URL is not an http or https address with {z}, {x} and {y}; "
                 "using OpenStreetMap");
    }
    // Cannot be empty: the constant meets every condition of `make`.
    return *make(openStreetMap);
}

std::string TileURLTemplate::url(const TileKey& key) const {
    const std::array<std::string, 3> numbers = {integerText(key.z), integerText(key.x),
                                                integerText(key.y)};
    std::string result;
    result.reserve(text_.size() + 16);
    // One pass from left to right: at a placeholder the number is added and the whole placeholder
    // skipped, otherwise one character is copied. For level 3, column 5, row 2, "/{z}/{x}/{y}.png"
    // becomes "/3/5/2.png". A placeholder that occurs twice is replaced twice.
    for (std::size_t i = 0; i < text_.size();) {
        const auto match =
            std::find_if(placeholders.begin(), placeholders.end(), [&](std::string_view p) {
                return std::string_view(text_).substr(i, p.size()) == p;
            });
        if (match == placeholders.end()) {
            result += text_[i++];
            continue;
        }
        result += numbers[static_cast<std::size_t>(match - placeholders.begin())];
        i += match->size();
    }
    return result;
}

} // namespace velmora
