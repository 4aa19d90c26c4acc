#pragma once

#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/RasterJob.h"
#include "Velmora/Map/TileKey.h"

#include <QImage>
#include <QRectF>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace velmora {

class MainQueue;
class TileLoader;

// The base map (background, graticule and tiles) drawn into an image a margin larger than the
// view, so that a repaint or a pan only copies it. A pan beyond the margin draws it anew at once;
// after a zoom the old image stands in, scaled, while a worker draws the new one. A tile that
// arrives is drawn into it where it belongs.
class BaseMapRaster {
public:
    static constexpr double marginPoints = 128;

    // `ready` is called on the GUI thread when a worker's image has arrived.
    BaseMapRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready);

    void paint(QPainter& painter, const MapCamera& camera, const TileLoader* tiles,
               qreal devicePixelRatio);
    void tileArrived(const TileKey& key, const TileLoader& tiles);
    // A worker is drawing the base map for a new zoom.
    bool isDrawing() const { return job_.isRunning(); }

    static void paintBackground(QPainter& painter, const MapCamera& camera);

private:
    // One tile image, or the part of an ancestor that stands in for it, and where it goes.
    struct TilePiece {
        QRectF target;
        QImage image;
        QRectF source;
        bool smooth = false;
    };

    struct Raster {
        // Shows exactly the raster's area.
        MapCamera camera;
        qreal devicePixelRatio = 1;
        QImage image;
    };

    static std::vector<TilePiece> pieces(const MapCamera& camera, const TileLoader& tiles);
    static Raster draw(const MapCamera& camera, const std::vector<TilePiece>& tiles,
                       qreal devicePixelRatio);
    static MapCamera areaAround(const MapCamera& camera);
    bool fits(const MapCamera& camera, qreal devicePixelRatio) const;
    void drawInBackground(const MapCamera& area, const TileLoader* tiles, qreal devicePixelRatio);
    void blit(QPainter& painter, const MapCamera& camera) const;
    void drawTile(const TileKey& key, const TileLoader& tiles);
    void cancelJob();

    std::function<void()> ready_;
    std::optional<Raster> raster_;
    RasterJob job_;
    std::optional<MapCamera> jobArea_;
    // Tiles that arrived while the worker drew, to be drawn into its image.
    std::vector<TileKey> arrivedDuringJob_;
};

} // namespace velmora
