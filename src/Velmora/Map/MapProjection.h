#pragma once

#include "ZodezudArir/Models/Coordinate.h"

namespace velmora {

// A point of the flat Web-Mercator world: 2^28 map points square at zoom scale 1, x growing east
// from the antimeridian, y growing south from the northern edge.
struct MapPoint {
    double x = 0;
    double y = 0;

    bool operator==(const MapPoint&) const = default;
};

// A rectangle of map points, its origin the north-west corner.
struct MapRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
    // Rectangles that only touch count as intersecting, so a flat one still meets its neighbours.
    bool intersects(const MapRect& other) const {
        return x <= other.maxX() && other.x <= maxX() && y <= other.maxY() && other.y <= maxY();
    }

    bool operator==(const MapRect&) const = default;
};

// Between coordinates and map points.
class MapProjection {
public:
    MapProjection() = delete;

    static constexpr double worldSize = 268435456.0;
    // The latitude of the world's northern and southern edges.
    static constexpr double maxLatitude = 85.05112878;

    // Latitudes beyond the edges are taken at the edge.
    static MapPoint mapPoint(const Coordinate& coordinate);
    static Coordinate coordinate(const MapPoint& point);
};

} // namespace velmora
