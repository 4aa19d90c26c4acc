/*
 * Answers containment, emptiness and extent for a set of polygons, and hashes and codes that set.
 */
#include "ZodezudArir/Models/GeoShape.h"

#include "ZodezudArir/Models/Hashing.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace velmora {

namespace {

bool enclosesSomething(const GeoPolygon& polygon) {
    return polygon.outer().size() >= 3;
}

} // namespace

bool GeoShape::isEmpty() const {
    // Also true for a shape without polygons, since none_of holds on an empty range.
    return std::none_of(polygons.begin(), polygons.end(), enclosesSomething);
}

bool GeoShape::contains(const Coordinate& point) const {
    // One matching polygon is enough, so a point in the hole of one polygon still counts when
    // another covers it.
    return std::any_of(polygons.begin(), polygons.end(), [&](const GeoPolygon& polygon) {
        return enclosesSomething(polygon) && polygon.contains(point);
    });
}

std::optional<GeoShape::Bounds> GeoShape::bounds() const {
    std::optional<Bounds> box;
    for (const auto& polygon : polygons) {
        for (const auto& coordinate : polygon.outer()) {
            if (!box) {
                // The first coordinate sets both corners, which the later ones widen: (30, -100)
                // and (35, -95) give sw (30, -100) and ne (35, -95). Rings of fewer than 3
                // coordinates count too, so a shape that isEmpty() can still have a box.
                box = Bounds{coordinate, coordinate};
                continue;
            }
            box->sw.latitude = std::min(box->sw.latitude, coordinate.latitude);
            box->sw.longitude = std::min(box->sw.longitude, coordinate.longitude);
            box->ne.latitude = std::max(box->ne.latitude, coordinate.latitude);
            box->ne.longitude = std::max(box->ne.longitude, coordinate.longitude);
        }
    }
    return box;
}

std::size_t GeoShape::hash() const {
    return hashing::fields(polygons);
}

void to_json(nlohmann::json& json, const GeoShape& shape) {
    json = nlohmann::json{{"polygons", shape.polygons}};
}

void from_json(const nlohmann::json& json, GeoShape& shape) {
    shape.polygons = json.at("polygons").get<std::vector<GeoPolygon>>();
}

} // namespace velmora
