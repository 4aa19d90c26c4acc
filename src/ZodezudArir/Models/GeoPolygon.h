#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/RingBounds.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace velmora {

// One polygon of an area: the first ring is the outer boundary, every further ring a hole.
// Rings are kept exactly as read (open or closed alike); one of fewer than 3 coordinates
// encloses nothing.
struct GeoPolygon {
    std::vector<std::vector<Coordinate>> rings;
    // Kept beside the rings to turn away far points quickly; never part of the value.
    RingBounds outerBounds{};

    // The first ring, or an empty ring when there is none.
    const std::vector<Coordinate>& outer() const;
    // Inside the outer ring and outside every hole.
    bool contains(const Coordinate& point) const;
    // Even-odd ray cast towards increasing longitude. Points on the southern and western
    // edges of a ring count as inside, those on its northern and eastern edges as outside.
    static bool ringContains(const std::vector<Coordinate>& ring, const Coordinate& point);

    bool operator==(const GeoPolygon&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const GeoPolygon& polygon);
void from_json(const nlohmann::json& json, GeoPolygon& polygon);

} // namespace velmora

template <> struct std::hash<velmora::GeoPolygon> {
    std::size_t operator()(const velmora::GeoPolygon& polygon) const { return polygon.hash(); }
};
