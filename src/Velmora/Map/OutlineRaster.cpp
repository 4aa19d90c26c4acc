#include "Velmora/Map/OutlineRaster.h"

#include "Velmora/Map/ScanlineFill.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

// Points closer than this many pixels to the last one kept add nothing visible but cost every
// stroke.
constexpr double minSegmentPixels = 1.0;
// Offsets of the hairline passes that make up a wide stroke are at most this far apart, so that
// at any angle the passes overlap.
constexpr double passSpacing = 1.25;

bool covers(const MapRect& outer, const MapRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.maxX() >= inner.maxX() &&
           outer.maxY() >= inner.maxY();
}

MapRect boundsOf(const std::vector<MapPoint>& ring) {
    const auto [minX, maxX] = std::minmax_element(
        ring.begin(), ring.end(), [](const MapPoint& a, const MapPoint& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(
        ring.begin(), ring.end(), [](const MapPoint& a, const MapPoint& b) { return a.y < b.y; });
    return {minX->x, minY->y, maxX->x - minX->x, maxY->y - minY->y};
}

std::vector<MapPoint> projected(const std::vector<Coordinate>& ring) {
    std::vector<MapPoint> points;
    points.reserve(ring.size());
    for (const Coordinate& coordinate : ring) {
        points.push_back(MapProjection::mapPoint(coordinate));
    }
    return points;
}

// The ring in the image's pixels, closed.
QPolygonF pixelRing(const std::vector<MapPoint>& ring, MapPoint origin, double scale) {
    QPolygonF pixels;
    pixels.reserve(static_cast<qsizetype>(ring.size()) + 1);
    for (std::size_t index = 0; index < ring.size(); ++index) {
        const QPointF point((ring[index].x - origin.x) * scale, (ring[index].y - origin.y) * scale);
        const bool isLast = index + 1 == ring.size();
        if (pixels.isEmpty() || isLast ||
            (point - pixels.back()).manhattanLength() >= minSegmentPixels) {
            pixels.append(point);
        }
    }
    if (!pixels.isEmpty() && pixels.front() != pixels.back()) {
        pixels.append(pixels.front());
    }
    return pixels;
}

// A stroke `width` pixels wide as hairlines laid side by side on a grid of offsets: the hairline
// is the rasteriser's fast path, whose cost follows the ring's length alone, where a wide
// smoothed stroke is filled as a shape of its own at many times the cost.
void strokeRings(QPainter& painter, const std::vector<QPolygonF>& rings, double width) {
    const double reach = (width - 1) / 2;
    const int steps = static_cast<int>(std::ceil(2 * reach / passSpacing)) + 1;
    const double step = steps > 1 ? 2 * reach / (steps - 1) : 0;
    for (int column = 0; column < steps; ++column) {
        for (int row = 0; row < steps; ++row) {
            painter.save();
            painter.translate(-reach + column * step, -reach + row * step);
            for (const QPolygonF& ring : rings) {
                painter.drawPolyline(ring);
            }
            painter.restore();
        }
    }
}

} // namespace

OutlineRaster::OutlineRaster(std::shared_ptr<MainQueue> queue, std::function<void()> ready)
    : ready_(std::move(ready)), job_(std::move(queue)) {}

void OutlineRaster::paint(QPainter& painter, const MapCamera& camera,
                          const WeatherMapLayers& layers, qreal devicePixelRatio) {
    if (layers.alerts().empty()) {
        raster_.reset();
        job_.cancel();
        return;
    }
    const Key key{layers.revisions().alerts, camera.scale(), devicePixelRatio};
    if (!raster_ || raster_->key != key || !covers(raster_->area, camera.visibleMapRect())) {
        drawInBackground(key, wantedArea(camera), layers.sharedAlerts());
    } else {
        // Back at the image's zoom: a worker's image for another zoom must not replace it.
        job_.cancel();
    }
    if (raster_) {
        blit(painter, camera);
    }
}

MapRect OutlineRaster::wantedArea(const MapCamera& camera) {
    const MapRect visible = camera.visibleMapRect();
    const double margin = marginPoints / camera.scale();
    return {visible.x - margin, visible.y - margin, visible.width + 2 * margin,
            visible.height + 2 * margin};
}

// The projection of a revision is made once, by its first drawing, and shared by the later ones.
void OutlineRaster::drawInBackground(
    const Key& key, const MapRect& area,
    std::shared_ptr<const WeatherMapLayers::AlertOutlines> outlines) {
    if (job_.isRunning() && jobKey_ == key) {
        return;
    }
    jobKey_ = key;
    std::shared_ptr<const Projection> projection;
    if (raster_ && raster_->key.revision == key.revision) {
        projection = raster_->projection;
    }
    job_.start([outlines = std::move(outlines), projection, key, area,
                self = this](std::stop_token stop, const RasterJob::Deliver& deliver) mutable {
        if (!projection) {
            projection = std::make_shared<const Projection>(project(*outlines, stop));
        }
        const double pixels = key.scale * key.devicePixelRatio;
        QImage image(static_cast<int>(std::ceil(area.width * pixels)),
                     static_cast<int>(std::ceil(area.height * pixels)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        if (stop.stop_requested() ||
            !draw(image, *projection, {area.x, area.y}, pixels, key.devicePixelRatio, stop)) {
            return;
        }
        image.setDevicePixelRatio(key.devicePixelRatio);
        deliver([self, raster = Raster{key, area, std::move(image), projection}]() mutable {
            self->raster_ = std::move(raster);
            self->ready_();
        });
    });
}

OutlineRaster::Projection OutlineRaster::project(const WeatherMapLayers::AlertOutlines& outlines,
                                                 std::stop_token stop) {
    Projection made;
    made.reserve(outlines.size());
    for (const auto& outline : outlines) {
        if (stop.stop_requested()) {
            return made;
        }
        Projected polygon{{}, {}, outline.color, outline.isHighlighted};
        for (const auto& ring : outline.polygon().rings) {
            polygon.rings.push_back(projected(ring));
        }
        polygon.bounds = boundsOf(polygon.rings.front());
        made.push_back(std::move(polygon));
    }
    return made;
}

// Later outlines lie above earlier ones. The fill's edge is left unsmoothed: the stroke over it
// covers it.
bool OutlineRaster::draw(QImage& image, const Projection& outlines, MapPoint origin, double scale,
                         qreal devicePixelRatio, std::stop_token stop) {
    const MapRect area{origin.x, origin.y, image.width() / scale, image.height() / scale};
    for (const auto& outline : outlines) {
        if (stop.stop_requested()) {
            return false;
        }
        if (!outline.bounds.intersects(area)) {
            continue;
        }
        std::vector<QPolygonF> rings;
        rings.reserve(outline.rings.size());
        for (const auto& ring : outline.rings) {
            rings.push_back(pixelRing(ring, origin, scale));
        }
        QColor fill = outline.color;
        fill.setAlphaF(outline.isHighlighted ? 0.30f : 0.14f);
        if (!ScanlineFill::fill(image, rings, fill, stop)) {
            return false;
        }
        QColor stroke = outline.color;
        stroke.setAlphaF(0.95f);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen hairline(stroke, 1);
        hairline.setCosmetic(true);
        painter.setPen(hairline);
        strokeRings(painter, rings, (outline.isHighlighted ? 3.5 : 2.0) * devicePixelRatio);
    }
    return true;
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
    painter.drawImage(
        QRectF(topLeft, QSizeF(raster_->area.width * scale, raster_->area.height * scale)),
        raster_->image);
}

} // namespace velmora
