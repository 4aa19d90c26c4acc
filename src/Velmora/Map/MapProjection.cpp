/*
 * Converts between degrees and points of the square Web Mercator world with the spherical
 * formulas, each direction undoing the other within the latitude limits.
 */
#include "Velmora/Map/MapProjection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr double degrees = 180.0 / std::numbers::pi;

} // namespace

MapPoint MapProjection::mapPoint(const Coordinate& coordinate) {
    const double latitude = std::clamp(coordinate.latitude, -maxLatitude, maxLatitude) / degrees;
    const double x = (coordinate.longitude + 180.0) / 360.0;
    // The equator gives asinh(0) = 0 and y 0.5, the middle; maxLatitude gives nearly pi and y near
    // 0.
    const double y = 0.5 - std::asinh(std::tan(latitude)) / (2.0 * std::numbers::pi);
    return {x * worldSize, y * worldSize};
}

Coordinate MapProjection::coordinate(const MapPoint& point) {
    const double longitude = point.x / worldSize * 360.0 - 180.0;
    const double latitude =
        std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * point.y / worldSize))) * degrees;
    return {latitude, longitude};
}

} // namespace velmora
