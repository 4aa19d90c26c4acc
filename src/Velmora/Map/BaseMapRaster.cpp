#include "Velmora/Map/BaseMapRaster.h"

#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/TileLoader.h"
#include "Velmora/Map/WeatherMapPainter.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace velmora {

namespace {

const QColor landColor(232, 230, 225);
const QColor graticuleColor(200, 197, 190);
// How many levels up a loading tile looks for a tile to stand in for it.
constexpr int parentLevels = 4;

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

// The part of a tile's ancestor that covers it, in the ancestor image's pixels.
QRectF partOfAncestor(const TileKey& key, const TileKey& ancestor, const QImage& image) {
    const int levels = key.z - ancestor.z;
    const double side = image.width() / double(1 << levels);
    const int column = key.x - (ancestor.x << levels);
    const int row = key.y - (ancestor.y << levels);
    return {column * side, row * side, side, side};
}

bool isWholeLevel(const MapCamera& camera) {
    return std::abs(camera.zoom() - WeatherMapPainter::tileZoom(camera)) < 1e-9;
}

} // namespace

void BaseMapRaster::paint(QPainter& painter, const MapCamera& camera, const TileLoader* tiles,
                          qreal devicePixelRatio) {
    if (!fits(camera, devicePixelRatio)) {
        const double margin = 2 * marginPoints;
        MapCamera area = camera;
        area.setViewSize(camera.width() + margin, camera.height() + margin);
        raster_ = draw(area, tiles, devicePixelRatio);
    }
    const MapRect covered = raster_->camera.visibleMapRect();
    const QPointF topLeft = camera.screenPoint({covered.x, covered.y});
    painter.drawImage(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), raster_->image);
}

bool BaseMapRaster::fits(const MapCamera& camera, qreal devicePixelRatio) const {
    if (!raster_ || raster_->devicePixelRatio != devicePixelRatio ||
        raster_->camera.zoom() != camera.zoom()) {
        return false;
    }
    const MapRect covered = raster_->camera.visibleMapRect();
    const MapRect visible = camera.visibleMapRect();
    return covered.x <= visible.x && covered.y <= visible.y && covered.maxX() >= visible.maxX() &&
           covered.maxY() >= visible.maxY();
}

BaseMapRaster::Raster BaseMapRaster::draw(const MapCamera& camera, const TileLoader* tiles,
                                          qreal devicePixelRatio) {
    QImage image(static_cast<int>(std::ceil(camera.width() * devicePixelRatio)),
                 static_cast<int>(std::ceil(camera.height() * devicePixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    paintBackground(painter, camera);
    if (tiles != nullptr) {
        paintTiles(painter, camera, *tiles);
    }
    painter.end();
    return {camera, devicePixelRatio, std::move(image)};
}

void BaseMapRaster::tileArrived(const TileKey& key, const TileLoader& tiles) {
    const QImage* image = tiles.tile(key);
    if (!raster_ || image == nullptr || key.z != WeatherMapPainter::tileZoom(raster_->camera)) {
        return;
    }
    QPainter painter(&raster_->image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !isWholeLevel(raster_->camera));
    painter.drawImage(raster_->camera.alignedScreenRect(key.mapRect()), *image);
}

void BaseMapRaster::paintBackground(QPainter& painter, const MapCamera& camera) {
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

void BaseMapRaster::paintTiles(QPainter& painter, const MapCamera& camera,
                               const TileLoader& tiles) {
    const bool exact = isWholeLevel(camera);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    for (const TileKey& key : WeatherMapPainter::visibleTiles(camera)) {
        const QRectF target = camera.alignedScreenRect(key.mapRect());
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

} // namespace velmora
