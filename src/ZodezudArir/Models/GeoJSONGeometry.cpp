/*
 * Reads a GeoJSON geometry into a point or a shape, depending on its type text. Nested coordinate
 * lists are taken apart level by level, from multipolygon to polygon to ring to position. A level
 * that is not an array throws a type error, while a position that is too short is dropped.
 */
#include "ZodezudArir/Models/GeoJSONGeometry.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora {

namespace {

using nlohmann::json;

const json& requiredArray(const json& value, const char* what) {
    if (!value.is_array()) {
        throw json::type_error::create(302, std::string(what) + " must be an array", &value);
    }
    return value;
}

// A GeoJSON position: a list of numbers, longitude first. Fewer than two numbers give none.
std::optional<Coordinate> position(const json& value) {
    // Every element is checked, even those past the second, so a text in the altitude place throws
    // although altitude is not used.
    for (const auto& number : requiredArray(value, "a position")) {
        if (!number.is_number()) {
            throw json::type_error::create(302, "a position must hold numbers", &number);
        }
    }
    if (value.size() < 2) {
        return std::nullopt;
    }
    // The order is swapped: [-97.5, 35.2, 400] becomes latitude 35.2, longitude -97.5.
    return Coordinate{value[1].get<double>(), value[0].get<double>()};
}

GeoPolygon polygon(const json& value) {
    GeoPolygon result;
    for (const auto& ringValue : requiredArray(value, "a polygon")) {
        // The ring is added before its positions are read and stays even if empty, so the first
        // ring remains the outer one.
        auto& ring = result.rings.emplace_back();
        for (const auto& positionValue : requiredArray(ringValue, "a ring")) {
            if (const auto coordinate = position(positionValue)) {
                ring.push_back(*coordinate);
            }
        }
    }
    return result;
}

GeoShape multiPolygon(const json& value) {
    GeoShape shape;
    for (const auto& polygonValue : requiredArray(value, "a multipolygon")) {
        shape.polygons.push_back(polygon(polygonValue));
    }
    return shape;
}

} // namespace

void from_json(const json& value, GeoJSONGeometry& geometry) {
    const auto& type = value.at("type").get_ref<const std::string&>();
    // Cleared first, so another type leaves both members empty; "coordinates" is not looked up for
    // such a type.
    geometry = {};
    if (type == "Point") {
        geometry.point = position(value.at("coordinates"));
    } else if (type == "Polygon") {
        geometry.shape = GeoShape{{polygon(value.at("coordinates"))}};
    } else if (type == "MultiPolygon") {
        geometry.shape = multiPolygon(value.at("coordinates"));
    }
}

} // namespace velmora
