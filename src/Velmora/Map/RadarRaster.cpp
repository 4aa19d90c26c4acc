/*
 * Draws the radar image from a copy already scaled to device pixels with the opacity baked in. A
 * paint ends in one of four ways: nothing without an image, a direct draw when the target is huge,
 * the old copy stretched while a worker scales anew, or a plain copy. The worker uses only
 * captured values, and its result replaces the copy through the job's delivery.
 */
#include "Velmora/Map/RadarRaster.h"

#include "Velmora/Map/WeatherMapLayers.h"

#include <QPainter>

namespace velmora {

namespace {

// A radar image larger than this many times the map on screen is drawn without caching.
constexpr double maxCachedRadarArea = 4;

} // namespace

RadarRaster::RadarRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready)
    : ready_(std::move(ready)), job_(std::move(queue)) {}

void RadarRaster::paint(QPainter& painter, const MapCamera& camera,
                        const WeatherMapLayers& layers) {
    const auto& radar = layers.radar();
    if (!radar || radar->image.isNull()) {
        scaled_.reset();
        job_.cancel();
        return;
    }
    const QRectF target = camera.alignedScreenRect(radar->rect);
    const qreal ratio = painter.device()->devicePixelRatioF();
    // Counted in device pixels: a target of 300 × 200 points at ratio 2 needs 600 × 400.
    const QSize size((target.size() * ratio).toSize());
    if (size.isEmpty()) {
        return;
    }
    const double area = double(size.width()) * size.height();
    const double mapArea = camera.width() * camera.height() * ratio * ratio;
    // An 800 × 600 map at ratio 1 caches up to 1,920,000 pixels; beyond that, the copy would cost
    // too much memory for the part on screen.
    if (area > maxCachedRadarArea * mapArea) {
        scaled_.reset();
        job_.cancel();
        painter.save();
        painter.setOpacity(radar->opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, radar->image);
        painter.restore();
        return;
    }
    const bool sameFrame = scaled_ && scaled_->imageKey == radar->image.cacheKey() &&
                           scaled_->opacity == radar->opacity;
    // Only the same image at the same opacity may stand in; otherwise an outdated frame would
    // show.
    if (sameFrame && scaled_->size != size) {
        scaleInBackground(radar->image, size, radar->opacity, ratio);
        painter.drawImage(target, scaled_->image);
        return;
    }
    // What a worker scales for another size or frame is no longer wanted.
    job_.cancel();
    if (!sameFrame) {
        scaled_ = scale(radar->image, size, radar->opacity, ratio);
    }
    painter.drawImage(target.topLeft(), scaled_->image);
}

void RadarRaster::scaleInBackground(const QImage& image, QSize size, double opacity,
                                    qreal devicePixelRatio) {
    // Repaints during the scaling must not restart it, or it might never finish. Comparing the
    // size is enough, as a paint with another frame cancels the job first.
    if (job_.isRunning() && jobSize_ == size) {
        return;
    }
    jobSize_ = size;
    job_.start([image, size, opacity, devicePixelRatio,
                self = this](std::stop_token stop, const RasterJob::Deliver& deliver) {
        Scaled made = scale(image, size, opacity, devicePixelRatio);
        if (stop.stop_requested()) {
            return;
        }
        deliver([self, made = std::move(made)]() mutable {
            self->scaled_ = std::move(made);
            self->ready_();
        });
    });
}

RadarRaster::Scaled RadarRaster::scale(const QImage& image, QSize size, double opacity,
                                       qreal devicePixelRatio) {
    QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
    scaled.fill(Qt::transparent);
    QPainter scaler(&scaled);
    scaler.setOpacity(opacity);
    scaler.setRenderHint(QPainter::SmoothPixmapTransform);
    scaler.drawImage(QRectF(QPointF(0, 0), size), image);
    scaler.end();
    // Set after the painting, since a painter on an image with a ratio would scale the pixel
    // rectangle above once more.
    scaled.setDevicePixelRatio(devicePixelRatio);
    return {image.cacheKey(), size, opacity, std::move(scaled)};
}

} // namespace velmora
