#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/GeoShape.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace velmora {

// A GeoJSON geometry object as NWS documents carry it: a "Point" gives `point`, a "Polygon"
// or "MultiPolygon" gives `shape`, every other type gives neither. Positions are
// [longitude, latitude, ...]; altitude and further numbers are ignored.
struct GeoJSONGeometry {
    std::optional<GeoShape> shape;
    std::optional<Coordinate> point;
};

// Throws nlohmann's own errors when "type" is missing or not a string, or when a known type's
// "coordinates" are missing or not nested as that type requires.
void from_json(const nlohmann::json& json, GeoJSONGeometry& geometry);

} // namespace velmora
