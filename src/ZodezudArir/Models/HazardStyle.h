#pragma once

#include "ZodezudArir/Models/AlertCategory.h"
#include "ZodezudArir/Models/RGBColor.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace velmora {

// How an alert event is shown and ranked: its priority (smaller is more important), its
// colour as six hexadecimal digits and its category.
struct HazardStyle {
    int priority = 0;
    std::string colorHex{};
    AlertCategory category = AlertCategory::other;

    struct TableEntry {
        int priority = 0;
        std::string colorHex;
    };
    using Table = std::map<std::string, TableEntry, std::less<>>;

    // The event names with a style of their own, keyed by exact name.
    static const Table& table();
    // The table's row for an exact event name, else the fallback of the name's category.
    static HazardStyle forEvent(std::string_view event);

    // `colorHex` as components; a text that does not read as hexadecimal gives A9A9A9.
    RGBColor rgb() const;

    bool operator==(const HazardStyle&) const = default;

    std::size_t hash() const;
};

} // namespace velmora

template <> struct std::hash<velmora::HazardStyle> {
    std::size_t operator()(const velmora::HazardStyle& style) const { return style.hash(); }
};
