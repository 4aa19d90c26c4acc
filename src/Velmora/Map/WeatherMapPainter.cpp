/*
 * Paints one frame of the map and works out which tiles it needs. `paint` lets the three rasters
 * draw the base map, radar and outlines in turn, then draws the markers and the callout itself, so
 * the order of its calls is the stacking order. The callout is measured by `calloutLayout` before
 * it is painted, and both use the same fonts and text flags so that the lines break alike.
 */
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

// The queue and the callback are copied for the first two rasters and moved into the last. Members
// are initialised in the order they are declared, so `outlines_` has to stay the last of the
// three.
WeatherMapPainter::WeatherMapPainter(std::shared_ptr<MainQueue> queue, std::function<void()> redraw)
    : base_(queue, redraw), radar_(queue, redraw), outlines_(std::move(queue), std::move(redraw)) {}

void WeatherMapPainter::tileArrived(const TileKey& key, const TileLoader& tiles) {
    base_.tileArrived(key, tiles);
}

// Rounds to the nearest level, so tiles are scaled up or down by about half a level at most inside
// the range: 6.4 uses level 6, and 6.5 uses level 7.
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
    // Counts whole tile widths: a value of 2.5 sides lies in tile 2. The clamp keeps values on or
    // beyond the world's edge within the existing tiles.
    const auto index = [&](double value) {
        return std::clamp(static_cast<int>(std::floor(value / side)), 0, count - 1);
    };
    std::vector<TileKey> keys;
    // The far edges are exclusive. A view that ends exactly at 3 sides would reach index 3, of
    // which nothing shows; the next smaller number gives 2.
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
    // Tiles equally far from the centre keep their row order. The view compares this list, order
    // included, with the tiles it last requested.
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
        // The anchor is the spot of the image that has to lie on the marked point.
        const QPointF topLeft = camera.screenPoint(point) - sprite.anchor;
        // Measured in the painter's units, not in image pixels: at a ratio of 2, an image 80
        // pixels wide covers 40. Markers wholly outside the widget are skipped.
        const QRectF area(topLeft, sprite.image.deviceIndependentSize());
        if (area.intersects(bounds)) {
            painter.drawImage(topLeft, sprite.image);
        }
    };
    // Later markers cover earlier ones, and reports cover places. `WeatherMapView::markerAt`
    // searches in the reverse order, so a click meets the marker seen on top.
    for (const auto& pin : layers.pins()) {
        draw(pin.sprite, pin.point);
    }
    for (const auto& report : layers.reports()) {
        if (!report.isCrowded) {
            draw(report.sprite, report.point);
        }
    }
}

namespace {

constexpr double calloutPadding = 8;
// Includes the padding on both sides, which leaves 304 for the texts.
constexpr double calloutMaxWidth = 320;
constexpr int calloutTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;

QFont calloutTitleFont() {
    QFont font = QGuiApplication::font();
    font.setWeight(QFont::DemiBold);
    return font;
}

// The wrapped text's rectangle at `top`, no wider than `width`.
QRectF wrappedText(const QFont& font, const QString& text, double top, double width) {
    // The height is merely larger than any text needs, so that only the width makes the lines
    // wrap.
    const QRectF bounds =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, width, 1e6), calloutTextFlags, text);
    return {calloutPadding, top, width, std::ceil(bounds.height())};
}

} // namespace

WeatherMapPainter::CalloutLayout WeatherMapPainter::calloutLayout(const QString& title,
                                                                  const QString& subtitle) {
    const QFont titleFont = calloutTitleFont();
    const QFont subtitleFont = QGuiApplication::font();
    const double widest = std::max(QFontMetricsF(titleFont).horizontalAdvance(title),
                                   QFontMetricsF(subtitleFont).horizontalAdvance(subtitle));
    // Short texts get a narrower box: with advances of 120.4 and 90 the text width is 121 and the
    // box is 137 wide. Rounding up keeps the widest line from wrapping for a fraction of a unit.
    const double width = std::ceil(std::min(calloutMaxWidth - 2 * calloutPadding, widest));
    CalloutLayout layout;
    layout.title = wrappedText(titleFont, title, calloutPadding, width);
    layout.subtitle = wrappedText(subtitleFont, subtitle, layout.title.bottom(), width);
    layout.size = QSizeF(width + 2 * calloutPadding, layout.subtitle.bottom() + calloutPadding);
    return layout;
}

void WeatherMapPainter::paintCallout(QPainter& painter, const MapCamera& camera,
                                     const WeatherMapLayers& layers, const std::string& reportID) {
    const auto& reports = layers.reports();
    const auto report = std::find_if(reports.begin(), reports.end(),
                                     [&](const auto& marker) { return marker.id == reportID; });
    // An id without a marker draws no callout.
    if (report == reports.end()) {
        return;
    }
    const CalloutLayout layout = calloutLayout(report->title, report->subtitle);
    // The balloon's top is relative to the marked point. With a top of -30 the box ends 34 above
    // the point, leaving a gap of 4 over the balloon.
    const QPointF tip =
        camera.screenPoint(report->point) + QPointF(0, report->sprite.balloon.top() - 4);
    const QRectF box(QPointF(tip.x() - layout.size.width() / 2, tip.y() - layout.size.height()),
                     layout.size);

    const QPalette palette = QGuiApplication::palette();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette.color(QPalette::Mid), 1));
    painter.setBrush(palette.color(QPalette::Base));
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(palette.color(QPalette::Text));
    painter.setFont(calloutTitleFont());
    // The layout counts from the box's top left corner, so each text rectangle is moved there.
    painter.drawText(layout.title.translated(box.topLeft()), calloutTextFlags, report->title);
    painter.setFont(QGuiApplication::font());
    painter.drawText(layout.subtitle.translated(box.topLeft()), calloutTextFlags, report->subtitle);
    painter.restore();
}

} // namespace velmora
