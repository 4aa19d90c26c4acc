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

WeatherMapPainter::WeatherMapPainter(std::shared_ptr<MainQueue> queue, std::function<void()> redraw)
    : base_(queue, redraw), radar_(queue, redraw), outlines_(std::move(queue), std::move(redraw)) {}

void WeatherMapPainter::tileArrived(const TileKey& key, const TileLoader& tiles) {
    base_.tileArrived(key, tiles);
}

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
    const qreal ratio = painter.device()->devicePixelRatioF();
    base_.paint(painter, camera, tiles, ratio);
    radar_.paint(painter, camera, layers);
    outlines_.paint(painter, camera, layers, ratio);
    paintMarkers(painter, camera, layers);
    if (calloutReportID) {
        paintCallout(painter, camera, layers, *calloutReportID);
    }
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
        if (!report.isCrowded) {
            draw(report.sprite, report.point);
        }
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
