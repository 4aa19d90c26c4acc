#include "Velmora/Map/OutlineRaster.h"

#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/MainQueue.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace velmora {

namespace {

// Points closer than this to the last one kept add nothing visible but cost every stroke.
constexpr double minSegmentPoints = 1.0;

bool covers(const MapRect& outer, const MapRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.maxX() >= inner.maxX() &&
           outer.maxY() >= inner.maxY();
}

void addRing(QPainterPath& path, const std::vector<MapPoint>& ring, double scale) {
    if (ring.empty()) {
        return;
    }
    QPointF last(ring.front().x * scale, ring.front().y * scale);
    path.moveTo(last);
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const QPointF point(ring[i].x * scale, ring[i].y * scale);
        const bool isLast = i + 1 == ring.size();
        if (isLast || (point - last).manhattanLength() >= minSegmentPoints) {
            path.lineTo(point);
            last = point;
        }
    }
    path.closeSubpath();
}

} // namespace

OutlineRaster::OutlineRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready)
    : queue_(std::move(queue)), ready_(std::move(ready)) {}

OutlineRaster::~OutlineRaster() {
    *alive_ = false;
    if (job_) {
        job_->cancel();
    }
}

void OutlineRaster::paint(QPainter& painter, const MapCamera& camera,
                          const WeatherMapLayers& layers, qreal devicePixelRatio) {
    if (layers.alerts().empty()) {
        raster_.reset();
        outlines_.reset();
        return;
    }
    const Key key{layers.revisions().alerts, camera.scale(), devicePixelRatio};
    const bool sameOutlines = raster_ && raster_->key.revision == key.revision &&
                              raster_->key.devicePixelRatio == devicePixelRatio;
    if (!sameOutlines) {
        // New areas or a new highlight are shown at once, never after a stale picture.
        outlines_ = std::make_shared<const Outlines>(layers.alerts());
        raster_ = draw(*outlines_, key, wantedArea(camera));
    } else if (raster_->key != key || !covers(raster_->area, camera.visibleMapRect())) {
        drawInBackground(key, wantedArea(camera));
    }
    blit(painter, camera);
}

MapRect OutlineRaster::wantedArea(const MapCamera& camera) {
    const MapRect visible = camera.visibleMapRect();
    const double margin = marginPoints / camera.scale();
    return {visible.x - margin, visible.y - margin, visible.width + 2 * margin,
            visible.height + 2 * margin};
}

void OutlineRaster::drawInBackground(const Key& key, const MapRect& area) {
    if (jobKey_ == key && job_ && !job_->isCancelled()) {
        return;
    }
    if (job_) {
        job_->cancel();
    }
    jobKey_ = key;
    job_ = BackgroundTask::start([outlines = outlines_, key, area, queue = queue_, alive = alive_,
                                  self = this](std::stop_token stop) {
        Raster raster = draw(*outlines, key, area);
        if (stop.stop_requested()) {
            return;
        }
        queue->post([alive, self, raster = std::move(raster)]() mutable {
            if (!*alive || self->jobKey_ != raster.key) {
                return;
            }
            self->jobKey_.reset();
            if (self->raster_ && self->raster_->key.revision == raster.key.revision) {
                self->raster_ = std::move(raster);
                self->ready_();
            }
        });
    });
}

// Later outlines lie above earlier ones.
OutlineRaster::Raster OutlineRaster::draw(const Outlines& outlines, const Key& key,
                                          const MapRect& area) {
    const double scale = key.scale;
    QImage image(static_cast<int>(std::ceil(area.width * scale * key.devicePixelRatio)),
                 static_cast<int>(std::ceil(area.height * scale * key.devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(key.devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(-area.x * scale, -area.y * scale);
    for (const auto& outline : outlines) {
        if (!outline.bounds.intersects(area)) {
            continue;
        }
        QColor fill = outline.color;
        fill.setAlphaF(outline.isHighlighted ? 0.30f : 0.14f);
        QColor stroke = outline.color;
        stroke.setAlphaF(0.95f);
        painter.setBrush(fill);
        painter.setPen(QPen(stroke, outline.isHighlighted ? 3.5 : 2.0, Qt::SolidLine, Qt::FlatCap,
                            Qt::MiterJoin));
        painter.drawPath(path(outline, scale));
    }
    painter.end();
    return {key, area, std::move(image)};
}

QPainterPath OutlineRaster::path(const WeatherMapLayers::AlertOutline& outline, double scale) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const auto& ring : outline.rings) {
        addRing(path, ring, scale);
    }
    return path;
}

// At the image's own zoom this is a plain copy; after a zoom it stands in, scaled.
void OutlineRaster::blit(QPainter& painter, const MapCamera& camera) const {
    const QPointF topLeft = camera.screenPoint({raster_->area.x, raster_->area.y});
    if (raster_->key.scale == camera.scale()) {
        painter.drawImage(QPointF(std::round(topLeft.x()), std::round(topLeft.y())),
                          raster_->image);
        return;
    }
    const double scale = camera.scale();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRectF(topLeft, QSizeF(raster_->area.width * scale, raster_->area.height * scale)),
        raster_->image);
    painter.restore();
}

} // namespace velmora
