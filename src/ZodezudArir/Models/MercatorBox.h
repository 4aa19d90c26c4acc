#pragma once

#include "ZodezudArir/Models/Coordinate.h"

#include <cstddef>
#include <functional>

namespace velmora {

// A rectangle of the map in Web-Mercator (EPSG:3857) metres, as a radar image is requested.
struct MercatorBox {
    double minX = 0;
    double minY = 0;
    double maxX = 0;
    double maxY = 0;

    MercatorBox() = default;
    MercatorBox(double minX, double minY, double maxX, double maxY)
        : minX(minX), minY(minY), maxX(maxX), maxY(maxY) {}
    // Projects both corners; the corners may come in either order. Longitudes are neither
    // wrapped nor clamped.
    MercatorBox(const Coordinate& southWest, const Coordinate& northEast);

    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }

    bool operator==(const MercatorBox&) const = default;

    std::size_t hash() const;
};

} // namespace velmora

template <> struct std::hash<velmora::MercatorBox> {
    std::size_t operator()(const velmora::MercatorBox& box) const { return box.hash(); }
};
