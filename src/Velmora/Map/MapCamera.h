#pragma once

#include "Velmora/Map/MapProjection.h"
#include "ZodezudArir/Models/Coordinate.h"

#include <QPointF>
#include <QRectF>
#include <optional>

namespace velmora {

// What part of the world a map of a given size shows: its centre and zoom level, with the
// conversions between the map's points on screen and map points. At zoom z the world is
// 256 × 2^z screen points wide. There is no rotation or pitch.
class MapCamera {
public:
    static constexpr double minZoom = 2;
    static constexpr double maxZoom = 18;

    // The centre and the latitude and longitude spans a region asks to show.
    struct Region {
        Coordinate center;
        double latitudeSpan = 0;
        double longitudeSpan = 0;

        bool operator==(const Region&) const = default;
    };

    MapPoint center() const { return center_; }
    double zoom() const { return zoom_; }
    double width() const { return width_; }
    double height() const { return height_; }

    // A region asked for before the map has a size is shown once it gets one.
    void setViewSize(double width, double height);
    // The centre stays inside the world.
    void setCenter(MapPoint center);
    void setZoom(double zoom);
    // Centres on the region and takes the closest zoom at which both spans fit.
    void setRegion(const Region& region);

    // Screen points per map point.
    double scale() const;
    MapRect visibleMapRect() const;
    QPointF screenPoint(const MapPoint& point) const;
    MapPoint mapPoint(const QPointF& screenPoint) const;
    QRectF screenRect(const MapRect& rect) const;
    // Edges on whole points, so that neighbouring rectangles meet without a seam.
    QRectF alignedScreenRect(const MapRect& rect) const;

    // Moves the map with the pointer: the world shifts by the given screen points.
    void panBy(double dx, double dy);
    // Changes the zoom by `levels`, keeping the map point under `anchor` where it is.
    void zoomBy(double levels, const QPointF& anchor);

    bool operator==(const MapCamera&) const = default;

private:
    bool hasSize() const { return width_ > 0 && height_ > 0; }
    void applyRegion(const Region& region);

    MapPoint center_{MapProjection::worldSize / 2, MapProjection::worldSize / 2};
    double zoom_ = minZoom;
    double width_ = 0;
    double height_ = 0;
    std::optional<Region> pendingRegion_;
};

} // namespace velmora
