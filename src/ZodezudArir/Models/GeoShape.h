#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/GeoPolygon.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace velmora {

// An area such as an alert's or a zone's: the union of its polygons.
struct GeoShape {
    std::vector<GeoPolygon> polygons;

    struct Bounds {
        Coordinate sw;
        Coordinate ne;

        bool operator==(const Bounds&) const = default;
    };

    // True unless some polygon has an outer ring of at least 3 coordinates.
    bool isEmpty() const;
    bool contains(const Coordinate& point) const;
    // The box around every outer-ring coordinate (holes never count); none without any.
    std::optional<Bounds> bounds() const;

    bool operator==(const GeoShape&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const GeoShape& shape);
void from_json(const nlohmann::json& json, GeoShape& shape);

} // namespace velmora

template <> struct std::hash<velmora::GeoShape> {
    std::size_t operator()(const velmora::GeoShape& shape) const { return shape.hash(); }
};
