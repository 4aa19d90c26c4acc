/*
 * Keeps a centre in map points, a zoom level and a view size, and derives every conversion from
 * these through scale(). Changes to centre and zoom pass through setCenter() and setZoom(), which
 * hold them within their limits. A region needs a view size to become a zoom, so one that arrives
 * earlier is stored until setViewSize() can apply it.
 */
#include "Velmora/Map/MapCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {

namespace {

// log2 of the map points per screen point at zoom 0: 2^28 / 256.
constexpr double zoomZeroExponent = 20;

} // namespace

void MapCamera::setViewSize(double width, double height) {
    width_ = std::max(width, 0.0);
    height_ = std::max(height, 0.0);
    if (pendingRegion_ && hasSize()) {
        // The stored region is emptied as it is taken, so it is applied once and later resizes
        // keep the centre and zoom.
        applyRegion(*std::exchange(pendingRegion_, std::nullopt));
    }
}

void MapCamera::setCenter(MapPoint center) {
    center_ = {std::clamp(center.x, 0.0, MapProjection::worldSize),
               std::clamp(center.y, 0.0, MapProjection::worldSize)};
}

void MapCamera::setZoom(double zoom) {
    zoom_ = std::clamp(zoom, minZoom, maxZoom);
}

void MapCamera::setRegion(const Region& region) {
    if (!hasSize()) {
        pendingRegion_ = region;
        // The centre is known without a size and is set at once; only the zoom has to wait.
        setCenter(MapProjection::mapPoint(region.center));
        return;
    }
    applyRegion(region);
}

void MapCamera::applyRegion(const Region& region) {
    const double halfLatitude = std::abs(region.latitudeSpan) / 2;
    const MapPoint north =
        MapProjection::mapPoint({region.center.latitude + halfLatitude, region.center.longitude});
    const MapPoint south =
        MapProjection::mapPoint({region.center.latitude - halfLatitude, region.center.longitude});
    const double spanX = std::abs(region.longitudeSpan) / 360.0 * MapProjection::worldSize;
    const MapPoint centre = MapProjection::mapPoint(region.center);
    // Latitudes are not spaced evenly on the map: the wider half decides, so both edges show.
    const double spanY = 2 * std::max(centre.y - north.y, south.y - centre.y);
    // The tighter direction needs more map points per screen point, and taking the larger ratio
    // makes both spans fit.
    const double pointsPerScreenPoint = std::max(spanX / width_, spanY / height_);
    setCenter(centre);
    // A region with no extent would lead to log2(0), so it only moves the centre and keeps the
    // zoom.
    if (pointsPerScreenPoint > 0) {
        // For example, 2^10 map points per screen point give 20 - 10 = zoom 10.
        setZoom(zoomZeroExponent - std::log2(pointsPerScreenPoint));
    }
}

double MapCamera::scale() const {
    return std::exp2(zoom_ - zoomZeroExponent);
}

MapRect MapCamera::visibleMapRect() const {
    const double mapWidth = width_ / scale();
    const double mapHeight = height_ / scale();
    return {center_.x - mapWidth / 2, center_.y - mapHeight / 2, mapWidth, mapHeight};
}

QPointF MapCamera::screenPoint(const MapPoint& point) const {
    const double s = scale();
    return {(point.x - center_.x) * s + width_ / 2, (point.y - center_.y) * s + height_ / 2};
}

MapPoint MapCamera::mapPoint(const QPointF& screenPoint) const {
    const double s = scale();
    return {center_.x + (screenPoint.x() - width_ / 2) / s,
            center_.y + (screenPoint.y() - height_ / 2) / s};
}

QRectF MapCamera::screenRect(const MapRect& rect) const {
    const double s = scale();
    return {screenPoint({rect.x, rect.y}), QSizeF(rect.width * s, rect.height * s)};
}

QRectF MapCamera::alignedScreenRect(const MapRect& rect) const {
    const QRectF exact = screenRect(rect);
    // Edges are rounded, not sizes: neighbours spanning 10.4 to 20.6 and 20.6 to 30.8 become 10 to
    // 21 and 21 to 31, still sharing an edge.
    const double left = std::round(exact.left());
    const double top = std::round(exact.top());
    return {left, top, std::round(exact.right()) - left, std::round(exact.bottom()) - top};
}

void MapCamera::panBy(double dx, double dy) {
    const double s = scale();
    // The centre moves against the drag: pulling the map right brings what lies to the left into
    // view.
    setCenter({center_.x - dx / s, center_.y - dy / s});
}

void MapCamera::zoomBy(double levels, const QPointF& anchor) {
    // Must be read before the zoom changes, since the conversion depends on the scale.
    const MapPoint anchored = mapPoint(anchor);
    setZoom(zoom_ + levels);
    const double s = scale();
    // Solves screenPoint() for the centre that puts the anchored point back under the anchor. At a
    // zoom limit this gives the old centre; near the world's edge the clamp on the centre can
    // shift the point.
    setCenter(
        {anchored.x - (anchor.x() - width_ / 2) / s, anchored.y - (anchor.y() - height_ / 2) / s});
}

} // namespace velmora
