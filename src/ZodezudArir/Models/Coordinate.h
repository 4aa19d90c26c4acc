#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace velmora {

// A position in degrees. Any pair of doubles is a coordinate; `isValid` says whether it is
// usable. Equality is plain floating-point equality (NaN never equal, -0 equal to 0).
struct Coordinate {
    double latitude = 0;
    double longitude = 0;

    // A point in EPSG:3857 metres.
    struct WebMercatorPoint {
        double x = 0;
        double y = 0;
    };

    bool isValid() const;
    // Great-circle distance in metres on a spherical earth.
    double distance(const Coordinate& other) const;
    // Initial great-circle course towards `other`, in degrees within [0, 360).
    double bearing(const Coordinate& other) const;
    // "lat,lon" with four decimals each, as NWS point addresses write it.
    std::string nwsPointString() const;
    WebMercatorPoint webMercator() const;

    bool operator==(const Coordinate&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const Coordinate& coordinate);
void from_json(const nlohmann::json& json, Coordinate& coordinate);

} // namespace velmora

template <> struct std::hash<velmora::Coordinate> {
    std::size_t operator()(const velmora::Coordinate& coordinate) const {
        return coordinate.hash();
    }
};
