#pragma once

#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/RasterJob.h"
#include "Velmora/Map/WeatherMapLayers.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

class QPainter;

namespace velmora {

class MainQueue;

// The alert outlines drawn into an image a margin larger than the view, so that a repaint or a
// pan only copies it. Outlines are always projected and drawn on a worker: after new areas, a
// zoom or a pan beyond the margin the old image stands in, scaled and moved, until the new one
// is ready.
class OutlineRaster {
public:
    // `ready` is called on the GUI thread when a worker's image has arrived.
    OutlineRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready);

    void paint(QPainter& painter, const MapCamera& camera, const WeatherMapLayers& layers,
               qreal devicePixelRatio);

    // A worker is drawing outlines that the view waits for.
    bool isDrawing() const { return job_.isRunning(); }

    // One polygon of an outline in map points, with the box around its outer ring.
    struct Projected {
        std::vector<std::vector<MapPoint>> rings;
        MapRect bounds;
        QColor color;
        bool isHighlighted = false;
    };
    using Projection = std::vector<Projected>;

    static Projection project(const WeatherMapLayers::AlertOutlines& outlines,
                              std::stop_token stop);
    // Draws the outlines into `image` (premultiplied ARGB32), whose top left pixel is at `origin`,
    // with `scale` pixels per map point and `devicePixelRatio` pixels per screen point. The cost
    // follows the outlines' points and the image's size, whatever the outlines' shapes (rings
    // that cross themselves many times included). False once `stop` is triggered.
    static bool draw(QImage& image, const Projection& outlines, MapPoint origin, double scale,
                     qreal devicePixelRatio, std::stop_token stop);

    // Screen points drawn beyond each side of the view.
    static constexpr double marginPoints = 128;

private:
    struct Key {
        int revision = -1;
        double scale = 0;
        qreal devicePixelRatio = 1;

        bool operator==(const Key&) const = default;
    };

    struct Raster {
        Key key;
        MapRect area;
        QImage image;
        std::shared_ptr<const Projection> projection;
    };

    static MapRect wantedArea(const MapCamera& camera);
    void drawInBackground(const Key& key, const MapRect& area,
                          std::shared_ptr<const WeatherMapLayers::AlertOutlines> outlines);
    void blit(QPainter& painter, const MapCamera& camera) const;

    std::function<void()> ready_;
    std::optional<Raster> raster_;
    RasterJob job_;
    // What the running job draws.
    Key jobKey_;
};

} // namespace velmora
