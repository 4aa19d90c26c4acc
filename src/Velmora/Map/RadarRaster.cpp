#include "Velmora/Map/RadarRaster.h"

#include "Velmora/Map/WeatherMapLayers.h"
#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/MainQueue.h"

#include <QPainter>

namespace velmora {

namespace {

// A radar image larger than this many times the map on screen is drawn without caching.
constexpr double maxCachedRadarArea = 4;

} // namespace

RadarRaster::RadarRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready)
    : queue_(std::move(queue)), ready_(std::move(ready)) {}

RadarRaster::~RadarRaster() {
    *alive_ = false;
    cancelJob();
}

void RadarRaster::cancelJob() {
    if (job_) {
        job_->cancel();
        job_.reset();
    }
    jobToken_.reset();
}

void RadarRaster::paint(QPainter& painter, const MapCamera& camera,
                        const WeatherMapLayers& layers) {
    const auto& radar = layers.radar();
    if (!radar || radar->image.isNull()) {
        scaled_.reset();
        cancelJob();
        return;
    }
    const QRectF target = camera.alignedScreenRect(radar->rect);
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize size((target.size() * ratio).toSize());
    if (size.isEmpty()) {
        return;
    }
    const double area = double(size.width()) * size.height();
    const double mapArea = camera.width() * camera.height() * ratio * ratio;
    if (area > maxCachedRadarArea * mapArea) {
        scaled_.reset();
        cancelJob();
        painter.save();
        painter.setOpacity(radar->opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, radar->image);
        painter.restore();
        return;
    }
    const bool sameFrame = scaled_ && scaled_->imageKey == radar->image.cacheKey() &&
                           scaled_->opacity == radar->opacity;
    if (sameFrame && scaled_->size != size) {
        scaleInBackground(radar->image, size, radar->opacity, ratio);
        painter.drawImage(target, scaled_->image);
        return;
    }
    // What a worker scales for another size or frame is no longer wanted.
    cancelJob();
    if (!sameFrame) {
        scaled_ = scale(radar->image, size, radar->opacity, ratio);
    }
    painter.drawImage(target.topLeft(), scaled_->image);
}

void RadarRaster::scaleInBackground(const QImage& image, QSize size, double opacity,
                                    qreal devicePixelRatio) {
    if (job_ && jobSize_ == size) {
        return;
    }
    cancelJob();
    jobSize_ = size;
    auto token = std::make_shared<const int>(0);
    jobToken_ = token;
    job_ = BackgroundTask::start([image, size, opacity, devicePixelRatio, token, queue = queue_,
                                  alive = alive_, self = this](std::stop_token stop) {
        // A job replaced while it waited for a worker scales nothing.
        if (stop.stop_requested()) {
            return;
        }
        Scaled made = scale(image, size, opacity, devicePixelRatio);
        if (stop.stop_requested()) {
            return;
        }
        queue->post([alive, self, token, made = std::move(made)]() mutable {
            if (!*alive || self->jobToken_ != token) {
                return;
            }
            self->job_.reset();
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
    scaled.setDevicePixelRatio(devicePixelRatio);
    return {image.cacheKey(), size, opacity, std::move(scaled)};
}

} // namespace velmora
