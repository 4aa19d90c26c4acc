#include "Velmora/Map/WeatherMapPainter.h"

#include "Velmora/Map/TileLoader.h"
#include "Velmora/Map/WeatherMapLayers.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>

namespace velmora {

namespace {

const QColor landColor(232, 230, 225);
const QColor graticuleColor(200, 197, 190);
// How many levels up a loading tile looks for a tile to stand in for it.
constexpr int parentLevels = 4;
// A radar image larger than this many times the map on screen is drawn without caching.
constexpr double maxCachedRadarArea = 4;

QRectF screenRect(const MapCamera& camera, const MapRect& rect) {
    const QPointF topLeft = camera.screenPoint({rect.x, rect.y});
    const double s = camera.scale();
    return {topLeft, QSizeF(rect.width * s, rect.height * s)};
}

// Snapped to whole pixels so that neighbouring tiles meet without a seam.
QRectF snapped(const QRectF& rect) {
    const double left = std::round(rect.left());
    const double top = std::round(rect.top());
    return {left, top, std::round(rect.right()) - left, std::round(rect.bottom()) - top};
}

// Lines of longitude and latitude every `step` degrees, the step growing as the map zooms out.
double graticuleStep(const MapCamera& camera) {
    static constexpr std::array steps = {0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 30.0};
    const double degreesPerPoint = 360.0 / (MapProjection::worldSize * camera.scale());
    for (double step : steps) {
        if (step / degreesPerPoint >= 120) {
            return step;
        }
    }
    return steps.back();
}

// The part of a tile's parent that covers it, in the parent image's pixels.
QRectF partOfAncestor(const TileKey& key, const TileKey& ancestor, const QImage& image) {
    const int levels = key.z - ancestor.z;
    const double side = image.width() / double(1 << levels);
    const int column = key.x - (ancestor.x << levels);
    const int row = key.y - (ancestor.y << levels);
    return {column * side, row * side, side, side};
}

} // namespace

int WeatherMapPainter::tileZoom(const MapCamera& camera) {
    return std::clamp(static_cast<int>(std::lround(camera.zoom())), 0, maxTileZoom);
}

std::vector<TileKey> WeatherMapPainter::visibleTiles(const MapCamera& camera) {
    const MapRect visible = camera.visibleMapRect();
    if (visible.isEmpty()) {
        return {};
    }
    const int z = tileZoom(camera);
    const int count = TileKey::tilesPerSide(z);
    const double side = MapProjection::worldSize / count;
    const auto index = [&](double value) {
        return std::clamp(static_cast<int>(std::floor(value / side)), 0, count - 1);
    };
    std::vector<TileKey> keys;
    for (int y = index(visible.y); y <= index(std::nextafter(visible.maxY(), 0.0)); ++y) {
        for (int x = index(visible.x); x <= index(std::nextafter(visible.maxX(), 0.0)); ++x) {
            keys.push_back({z, x, y});
        }
    }
    const MapPoint centre = camera.center();
    const auto distance = [&](const TileKey& key) {
        const MapRect rect = key.mapRect();
        return std::hypot(rect.x + side / 2 - centre.x, rect.y + side / 2 - centre.y);
    };
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const TileKey& a, const TileKey& b) { return distance(a) < distance(b); });
    return keys;
}

void WeatherMapPainter::paint(QPainter& painter, const MapCamera& camera,
                              const WeatherMapLayers& layers, const TileLoader* tiles,
                              const std::optional<std::string>& calloutReportID) {
    paintBackground(painter, camera);
    if (tiles != nullptr) {
        paintTiles(painter, camera, *tiles);
    }
    paintRadar(painter, camera, layers);
    paintAlerts(painter, camera, layers);
    paintMarkers(painter, camera, layers);
    if (calloutReportID) {
        paintCallout(painter, camera, layers, *calloutReportID);
    }
}

void WeatherMapPainter::paintBackground(QPainter& painter, const MapCamera& camera) {
    const QRectF bounds(0, 0, camera.width(), camera.height());
    painter.fillRect(bounds, landColor);
    const double step = graticuleStep(camera);
    const Coordinate northWest = MapProjection::coordinate(camera.mapPoint(bounds.topLeft()));
    const Coordinate southEast = MapProjection::coordinate(camera.mapPoint(bounds.bottomRight()));
    painter.setPen(QPen(graticuleColor, 1));
    for (double lon = std::ceil(northWest.longitude / step) * step; lon <= southEast.longitude;
         lon += step) {
        const double x = std::round(camera.screenPoint(MapProjection::mapPoint({0, lon})).x());
        painter.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, bounds.height()));
    }
    for (double lat = std::ceil(southEast.latitude / step) * step; lat <= northWest.latitude;
         lat += step) {
        const double y = std::round(camera.screenPoint(MapProjection::mapPoint({lat, 0})).y());
        painter.drawLine(QPointF(0, y + 0.5), QPointF(bounds.width(), y + 0.5));
    }
}

void WeatherMapPainter::paintTiles(QPainter& painter, const MapCamera& camera,
                                   const TileLoader& tiles) {
    const bool exact = std::abs(camera.zoom() - tileZoom(camera)) < 1e-9;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    for (const TileKey& key : visibleTiles(camera)) {
        const QRectF target = snapped(screenRect(camera, key.mapRect()));
        if (const QImage* image = tiles.tile(key)) {
            painter.drawImage(target, *image);
            continue;
        }
        std::optional<TileKey> ancestor = key.parent();
        for (int level = 0; ancestor && level < parentLevels;
             ++level, ancestor = ancestor->parent()) {
            if (const QImage* image = tiles.tile(*ancestor)) {
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(target, *image, partOfAncestor(key, *ancestor, *image));
                painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
                break;
            }
        }
    }
}

void WeatherMapPainter::paintRadar(QPainter& painter, const MapCamera& camera,
                                   const WeatherMapLayers& layers) {
    const auto& radar = layers.radar();
    if (!radar || radar->image.isNull()) {
        scaledRadar_.reset();
        return;
    }
    const QRectF target = snapped(screenRect(camera, radar->rect));
    const qreal ratio = painter.device()->devicePixelRatioF();
    const QSize size((target.size() * ratio).toSize());
    if (size.isEmpty()) {
        return;
    }
    const double area = double(size.width()) * size.height();
    const double mapArea = camera.width() * camera.height() * ratio * ratio;
    if (area > maxCachedRadarArea * mapArea) {
        scaledRadar_.reset();
        painter.save();
        painter.setOpacity(radar->opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, radar->image);
        painter.restore();
        return;
    }
    if (!scaledRadar_ || scaledRadar_->imageKey != radar->image.cacheKey() ||
        scaledRadar_->size != size || scaledRadar_->opacity != radar->opacity) {
        QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
        scaled.fill(Qt::transparent);
        QPainter scaler(&scaled);
        scaler.setOpacity(radar->opacity);
        scaler.setRenderHint(QPainter::SmoothPixmapTransform);
        scaler.drawImage(QRectF(QPointF(0, 0), size), radar->image);
        scaler.end();
        scaled.setDevicePixelRatio(ratio);
        scaledRadar_ = ScaledRadar{radar->image.cacheKey(), size, radar->opacity, scaled};
    }
    painter.drawImage(target.topLeft(), scaledRadar_->image);
}

void WeatherMapPainter::projectOutlines(const WeatherMapLayers& layers, double scale) {
    if (pathRevision_ == layers.revisions().alerts && pathScale_ == scale) {
        return;
    }
    pathRevision_ = layers.revisions().alerts;
    pathScale_ = scale;
    paths_.clear();
    for (const auto& outline : layers.alerts()) {
        QPainterPath path;
        path.setFillRule(Qt::OddEvenFill);
        for (const auto& ring : outline.rings) {
            if (ring.empty()) {
                continue;
            }
            path.moveTo(ring.front().x * scale, ring.front().y * scale);
            for (std::size_t i = 1; i < ring.size(); ++i) {
                path.lineTo(ring[i].x * scale, ring[i].y * scale);
            }
            path.closeSubpath();
        }
        paths_.push_back(std::move(path));
    }
}

void WeatherMapPainter::paintAlerts(QPainter& painter, const MapCamera& camera,
                                    const WeatherMapLayers& layers) {
    const double scale = camera.scale();
    projectOutlines(layers, scale);
    const MapRect visible = camera.visibleMapRect();
    const double margin = 4 / scale;
    const MapRect reach{visible.x - margin, visible.y - margin, visible.width + 2 * margin,
                        visible.height + 2 * margin};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(camera.width() / 2 - camera.center().x * scale,
                      camera.height() / 2 - camera.center().y * scale);
    const auto& outlines = layers.alerts();
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        const auto& outline = outlines[i];
        if (!outline.bounds.intersects(reach)) {
            continue;
        }
        QColor fill = outline.color;
        fill.setAlphaF(outline.isHighlighted ? 0.30f : 0.14f);
        QColor stroke = outline.color;
        stroke.setAlphaF(0.95f);
        painter.setBrush(fill);
        painter.setPen(QPen(stroke, outline.isHighlighted ? 3.5 : 2.0, Qt::SolidLine, Qt::RoundCap,
                            Qt::RoundJoin));
        painter.drawPath(paths_[i]);
    }
    painter.restore();
}

void WeatherMapPainter::paintMarkers(QPainter& painter, const MapCamera& camera,
                                     const WeatherMapLayers& layers) {
    const QRectF bounds(0, 0, camera.width(), camera.height());
    const auto draw = [&](const MarkerSprite& sprite, const MapPoint& point) {
        const QPointF topLeft = camera.screenPoint(point) - sprite.anchor;
        const QRectF area(topLeft, sprite.image.deviceIndependentSize());
        if (area.intersects(bounds)) {
            painter.drawImage(topLeft, sprite.image);
        }
    };
    for (const auto& pin : layers.pins()) {
        draw(pin.sprite, pin.point);
    }
    for (const auto& report : layers.reports()) {
        draw(report.sprite, report.point);
    }
}

void WeatherMapPainter::paintCallout(QPainter& painter, const MapCamera& camera,
                                     const WeatherMapLayers& layers, const std::string& reportID) {
    const auto& reports = layers.reports();
    const auto report = std::find_if(reports.begin(), reports.end(),
                                     [&](const auto& marker) { return marker.id == reportID; });
    if (report == reports.end()) {
        return;
    }
    QFont titleFont = QGuiApplication::font();
    titleFont.setWeight(QFont::DemiBold);
    const QFont subtitleFont = QGuiApplication::font();
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    constexpr double padding = 8;
    const double width =
        std::min(320.0, std::max(titleMetrics.horizontalAdvance(report->title),
                                 subtitleMetrics.horizontalAdvance(report->subtitle)) +
                            2 * padding);
    const double height = titleMetrics.height() + subtitleMetrics.height() + 2 * padding;
    const QPointF tip =
        camera.screenPoint(report->point) + QPointF(0, report->sprite.balloon.top() - 4);
    const QRectF box(tip.x() - width / 2, tip.y() - height, width, height);

    const QPalette palette = QGuiApplication::palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(palette.color(QPalette::Text));
    const QRectF text = box.adjusted(padding, padding, -padding, -padding);
    painter.setFont(titleFont);
    painter.drawText(QRectF(text.topLeft(), QSizeF(text.width(), titleMetrics.height())),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(report->title, Qt::ElideRight, text.width()));
    painter.setFont(subtitleFont);
    painter.drawText(QRectF(text.left(), text.top() + titleMetrics.height(), text.width(),
                            subtitleMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     subtitleMetrics.elidedText(report->subtitle, Qt::ElideRight, text.width()));
    painter.restore();
}

} // namespace velmora
