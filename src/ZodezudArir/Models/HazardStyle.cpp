/*
 * Turns an alert event name into a priority, a colour and a category, and turns the stored colour
 * text into numeric components. A lookup tries the table of exact names first and uses a
 * per-category style when no row matches; the category is derived from the name on both paths.
 * Colours stay as text until the conversion, which tolerates unreadable text by substituting a
 * grey.
 */
#include "ZodezudArir/Models/HazardStyle.h"

#include "ZodezudArir/Models/Hashing.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace velmora {

namespace {

struct Fallback {
    int priority;
    const char* colorHex;
};

// These priorities share one scale with the table rows, so an unlisted event sorts among the
// listed ones: an unlisted warning at 40 falls between Flood Warning at 39 and Lakeshore Flood
// Warning at 41, and 120 ranks behind every row. The return after the switch covers a value
// outside the enumerators.
Fallback fallback(AlertCategory category) {
    switch (category) {
    case AlertCategory::warning:
        return {40, "B22222"};
    case AlertCategory::watch:
        return {90, "4682B4"};
    case AlertCategory::advisory:
        return {79, "9370DB"};
    case AlertCategory::statement:
        return {102, "C0C0C0"};
    case AlertCategory::other:
        return {120, "A9A9A9"};
    }
    return {120, "A9A9A9"};
}

// An unsigned 32-bit hexadecimal number with an optional sign; "-" only before zero.
std::optional<std::uint32_t> hexadecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::uint32_t value = 0;
    // The sign is stripped beforehand because from_chars accepts no plus sign, and no minus for an
    // unsigned type. It also stops quietly at the first non-digit, so the end pointer is checked:
    // "FF00ZZ" is refused rather than read as FF00. More than 32 bits gives an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        (negative && value != 0)) {
        return std::nullopt;
    }
    return value;
}

// Picks one byte and scales it to 0 through 1. For FFA500 a shift of 8 leaves A5, which is 165,
// and 165 / 255 is about 0.647. The mask drops higher bits, so an eight-digit number loses its top
// byte.
double component(std::uint32_t value, int shift) {
    return static_cast<double>((value >> shift) & 0xFF) / 255.0;
}

} // namespace

const HazardStyle::Table& HazardStyle::table() {
    static const Table rows = {
        {"Tornado Warning", {2, "FF0000"}},
        {"Severe Thunderstorm Warning", {4, "FFA500"}},
        {"Flash Flood Warning", {5, "8B0000"}},
        {"Blizzard Warning", {22, "FF4500"}},
        {"Snow Squall Warning", {23, "C71585"}},
        {"Ice Storm Warning", {24, "8B008B"}},
        {"Winter Storm Warning", {26, "FF69B4"}},
        {"Lake Effect Snow Warning", {27, "008B8B"}},
        {"High Wind Warning", {30, "DAA520"}},
        {"Storm Warning", {32, "9400D3"}},
        {"Flood Warning", {39, "00FF00"}},
        {"Lakeshore Flood Warning", {41, "228B22"}},
        {"Extreme Heat Warning", {44, "C71585"}},
        {"Tornado Watch", {45, "FFFF00"}},
        {"Severe Thunderstorm Watch", {46, "DB7093"}},
        {"Gale Warning", {48, "DDA0DD"}},
        {"Extreme Cold Warning", {50, "0000FF"}},
        {"Freeze Warning", {51, "483D8B"}},
        {"Winter Weather Advisory", {60, "7B68EE"}},
        {"Cold Weather Advisory", {62, "AFEEEE"}},
        {"Heat Advisory", {63, "FF7F50"}},
        {"Flood Advisory", {64, "00FF7F"}},
        {"Lakeshore Flood Advisory", {66, "7CFC00"}},
        {"Dense Fog Advisory", {68, "708090"}},
        {"Small Craft Advisory", {70, "D8BFD8"}},
        {"Lake Wind Advisory", {75, "D2B48C"}},
        {"Wind Advisory", {76, "D2B48C"}},
        {"Frost Advisory", {77, "6495ED"}},
        {"Freezing Fog Advisory", {78, "008080"}},
        {"Winter Storm Watch", {82, "4682B4"}},
        {"Flood Watch", {89, "2E8B57"}},
        {"High Wind Watch", {92, "B8860B"}},
        {"Extreme Cold Watch", {94, "5F9EA0"}},
        {"Freeze Watch", {95, "00FFFF"}},
        {"Special Weather Statement", {101, "FFE4B5"}},
        {"Hazardous Weather Outlook", {105, "EEE8AA"}},
    };
    return rows;
}

HazardStyle HazardStyle::forEvent(std::string_view event) {
    // The category always comes from the name, also for a table row.
    const AlertCategory category = alertCategoryFromEvent(event);
    const auto& rows = table();
    // The map's transparent comparator lets the view be looked up without building a string.
    if (const auto row = rows.find(event); row != rows.end()) {
        return {row->second.priority, row->second.colorHex, category};
    }
    const Fallback style = fallback(category);
    return {style.priority, style.colorHex, category};
}

RGBColor HazardStyle::rgb() const {
    constexpr std::uint32_t grey = 0xA9A9A9;
    // Short text is read as a plain number, not padded on the right: "FF" becomes 0000FF, which is
    // blue.
    const std::uint32_t value = hexadecimal(colorHex).value_or(grey);
    return {component(value, 16), component(value, 8), component(value, 0)};
}

std::size_t HazardStyle::hash() const {
    return hashing::fields(priority, colorHex, category);
}

} // namespace velmora
