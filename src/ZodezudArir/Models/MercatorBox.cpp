/*
 * Projects two corners to Web Mercator and sorts each axis separately, so width and height come
 * out non-negative for finite corners, even when only one axis is reversed.
 */
#include "ZodezudArir/Models/MercatorBox.h"

#include "ZodezudArir/Models/Hashing.h"

#include <algorithm>

namespace velmora {

MercatorBox::MercatorBox(const Coordinate& southWest, const Coordinate& northEast) {
    const auto first = southWest.webMercator();
    const auto second = northEast.webMercator();
    minX = std::min(first.x, second.x);
    maxX = std::max(first.x, second.x);
    minY = std::min(first.y, second.y);
    maxY = std::max(first.y, second.y);
}

std::size_t MercatorBox::hash() const {
    return hashing::fields(minX, minY, maxX, maxY);
}

} // namespace velmora
