/*
 * Finds a tile's parent by halving its column and row: tile 5, 2 of level 3 lies in 2, 1.
 */
#include "Velmora/Map/TileKey.h"

namespace velmora {

std::optional<TileKey> TileKey::parent() const {
    if (z <= 0) {
        return std::nullopt;
    }
    return TileKey{z - 1, x / 2, y / 2};
}

MapRect TileKey::mapRect() const {
    const double side = MapProjection::worldSize / tilesPerSide(z);
    return {x * side, y * side, side, side};
}

} // namespace velmora
