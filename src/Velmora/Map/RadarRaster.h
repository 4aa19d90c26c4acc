#pragma once

#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/RasterJob.h"

#include <QImage>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace velmora {

class MainQueue;
class WeatherMapLayers;

// The radar image scaled to its size on screen at its opacity, kept between paints, so that a
// repaint or a pan only copies it. A new frame is scaled at once; after a zoom the old scaled
// image stands in, stretched, while a worker scales the frame to its new size.
class RadarRaster {
public:
    // `ready` is called on the GUI thread when a worker's image has arrived.
    RadarRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready);

    void paint(QPainter& painter, const MapCamera& camera, const WeatherMapLayers& layers);
    bool isDrawing() const { return job_.isRunning(); }

private:
    struct Scaled {
        qint64 imageKey = 0;
        QSize size;
        double opacity = 0;
        QImage image;
    };

    static Scaled scale(const QImage& image, QSize size, double opacity, qreal devicePixelRatio);
    void scaleInBackground(const QImage& image, QSize size, double opacity, qreal devicePixelRatio);

    std::function<void()> ready_;
    std::optional<Scaled> scaled_;
    RasterJob job_;
    QSize jobSize_;
};

} // namespace velmora
