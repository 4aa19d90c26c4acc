#pragma once

#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/TileKey.h"

#include <QImage>
#include <optional>

class QPainter;

namespace velmora {

class TileLoader;

// The base map (background, graticule and tiles) drawn once into an image a margin larger than
// the view, so that a repaint or a pan only copies it. It is drawn anew after a zoom or a pan
// beyond the margin; a tile that arrives is drawn into it where it belongs.
class BaseMapRaster {
public:
    static constexpr double marginPoints = 256;

    void paint(QPainter& painter, const MapCamera& camera, const TileLoader* tiles,
               qreal devicePixelRatio);
    void tileArrived(const TileKey& key, const TileLoader& tiles);

    // The view of the map as it would be drawn directly.
    static void paintBackground(QPainter& painter, const MapCamera& camera);
    static void paintTiles(QPainter& painter, const MapCamera& camera, const TileLoader& tiles);

private:
    struct Raster {
        // Shows exactly the raster's area.
        MapCamera camera;
        qreal devicePixelRatio = 1;
        QImage image;
    };

    static Raster draw(const MapCamera& camera, const TileLoader* tiles, qreal devicePixelRatio);
    bool fits(const MapCamera& camera, qreal devicePixelRatio) const;

    std::optional<Raster> raster_;
};

} // namespace velmora
