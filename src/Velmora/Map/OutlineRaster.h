#pragma once

#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/WeatherMapLayers.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPainterPath;

namespace velmora {

class BackgroundTask;
class MainQueue;

// The alert outlines drawn once into an image a margin larger than the view, so that a repaint
// or a pan only copies it. A new list of areas is drawn at once; after a zoom, or a pan beyond
// the margin, the old image stands in, scaled and moved, while a worker draws the new one.
class OutlineRaster {
public:
    // `ready` is called on the GUI thread when a worker's image has arrived.
    OutlineRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready);
    ~OutlineRaster();

    void paint(QPainter& painter, const MapCamera& camera, const WeatherMapLayers& layers,
               qreal devicePixelRatio);

    // A worker is drawing outlines that the view waits for.
    bool isDrawing() const { return jobKey_.has_value(); }

    // Screen points drawn beyond each side of the view.
    static constexpr double marginPoints = 256;

private:
    using Outlines = std::vector<WeatherMapLayers::AlertOutline>;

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
    };

    static Raster draw(const Outlines& outlines, const Key& key, const MapRect& area);
    static QPainterPath path(const WeatherMapLayers::AlertOutline& outline, double scale);
    static MapRect wantedArea(const MapCamera& camera);
    void drawInBackground(const Key& key, const MapRect& area);
    void blit(QPainter& painter, const MapCamera& camera) const;

    std::shared_ptr<MainQueue> queue_;
    std::function<void()> ready_;
    std::optional<Raster> raster_;
    // The outlines of the current revision, shared with the worker drawing them.
    std::shared_ptr<const Outlines> outlines_;
    std::shared_ptr<BackgroundTask> job_;
    std::optional<Key> jobKey_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace velmora
