#pragma once

#include "Velmora/Map/MapProjection.h"

#include <QHashFunctions>
#include <optional>

namespace velmora {

// One 256-point base-map tile: zoom level `z`, column `x` from the west, row `y` from the north.
struct TileKey {
    int z = 0;
    int x = 0;
    int y = 0;

    static int tilesPerSide(int z) { return 1 << z; }
    // The tile one level up that covers this one; none at level 0.
    std::optional<TileKey> parent() const;
    // The map points the tile covers.
    MapRect mapRect() const;

    bool operator==(const TileKey&) const = default;
};

inline size_t qHash(const TileKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.z, key.x, key.y);
}

} // namespace velmora
