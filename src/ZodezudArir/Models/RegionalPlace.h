#pragma once

#include "ZodezudArir/Models/Coordinate.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One of the built-in Western New York places; identified by its name.
struct RegionalPlace {
    // The group a place belongs to; its raw value is the group's display name.
    enum class Area { buffalo, northtowns, southtowns, snowbelt, lakeErieShore, eastern };

    static constexpr std::array<Area, 6> allAreas = {Area::buffalo,       Area::northtowns,
                                                     Area::southtowns,    Area::snowbelt,
                                                     Area::lakeErieShore, Area::eastern};

    std::string name;
    std::string county;
    Area area = Area::buffalo;
    Coordinate coordinate;

    const std::string& id() const { return name; }

    // The 20 built-in places, grouped by area in `allAreas` order.
    static const std::vector<RegionalPlace>& westernNewYork();

    bool operator==(const RegionalPlace&) const = default;

    std::size_t hash() const;
};

std::string_view rawValue(RegionalPlace::Area area);
std::optional<RegionalPlace::Area> regionalPlaceAreaFromRaw(std::string_view text);

} // namespace velmora

template <> struct std::hash<velmora::RegionalPlace> {
    std::size_t operator()(const velmora::RegionalPlace& place) const { return place.hash(); }
};
