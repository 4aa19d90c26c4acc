#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/GeoShape.h"

#include <optional>

namespace velmora {

// A GeoJSON geometry object as NWS documents carry it: a "Point" gives `point`, a "Polygon"
// or "MultiPolygon" gives `shape`, every other type gives neither. Positions are
// [longitude, latitude, ...]; altitude and further numbers are ignored. The NWS document
// reader reads it (NWSDocumentValue::geometry).
struct GeoJSONGeometry {
    std::optional<GeoShape> shape;
    std::optional<Coordinate> point;
};

} // namespace velmora
