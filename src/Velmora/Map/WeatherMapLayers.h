#pragma once

#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/MarkerSprite.h"
#include "Velmora/Map/WeatherMapView.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// What the map shows above its base tiles, and the inputs it was built from. Each layer is
// compared with its new inputs and rebuilt when they differ; saved-place markers one by one, each
// sprite drawn once for what it shows and kept while a marker shows it.
class WeatherMapLayers {
public:
    struct PinMarker {
        Uuid id;
        MapPoint point;
        QColor tint;
        QString accessibleName;
        MarkerSprite sprite;
    };

    struct ReportMarker {
        std::string id;
        MapPoint point;
        QString title;
        QString subtitle;
        bool isSnow = false;
        QString accessibleName;
        MarkerSprite sprite;
        // Hidden while it would cover a place marker or a report kept before it.
        bool isCrowded = false;
    };

    // One polygon of an alert area, shared with the area's shape; it is projected where it is
    // drawn, off the GUI thread.
    struct AlertOutline {
        std::string alertID;
        std::shared_ptr<const GeoShape> shape;
        std::size_t polygonIndex = 0;
        QColor color;
        bool isHighlighted = false;

        const GeoPolygon& polygon() const { return shape->polygons[polygonIndex]; }
    };
    using AlertOutlines = std::vector<AlertOutline>;

    struct RadarOverlay {
        MapRect rect;
        QImage image;
        double opacity = 0;
    };

    // How often each part was rebuilt or changed.
    struct Revisions {
        int pins = 0;
        int reports = 0;
        int alerts = 0;
        int radarOverlay = 0;
        int radarImage = 0;
        int radarOpacity = 0;
        // Saved-place sprites drawn, one for each look not already kept.
        int pinSprites = 0;

        bool operator==(const Revisions&) const = default;
    };

    // Each returns true when it changed what is drawn.
    bool syncPins(const std::vector<WeatherMapView::LocationPin>& pins,
                  const std::optional<Uuid>& selection);
    bool syncReports(const std::vector<StormReport>& reports,
                     const WeatherMapView::ReportText& reportText);
    bool syncAlerts(const std::vector<WeatherMapView::AlertArea>& areas,
                    const std::optional<std::string>& highlighted);
    bool syncRadar(const std::optional<RadarController::Viewport>& viewport,
                   const std::optional<QImage>& image, double opacity);
    // Marker images follow the screen's pixel density.
    void setDevicePixelRatio(qreal ratio);
    // Hides the report markers that would cover a place marker or a report kept before them, each
    // marker placed on screen by `toScreen`; returns whether any report was hidden or shown again.
    bool hideCrowdedReports(const std::function<QPointF(const MapPoint&)>& toScreen);

    const std::vector<PinMarker>& pins() const { return pinMarkers_; }
    const std::vector<ReportMarker>& reports() const { return reportMarkers_; }
    // Bottom to top: the last area's polygons first, the first area's last.
    const AlertOutlines& alerts() const { return *outlines_; }
    // The same list, for drawing on a worker.
    const std::shared_ptr<const AlertOutlines>& sharedAlerts() const { return outlines_; }
    const std::optional<RadarOverlay>& radar() const { return radar_; }
    const Revisions& revisions() const { return revisions_; }

    static constexpr double opacityTolerance = 0.001;

private:
    // What a saved-place sprite shows.
    struct PinLook {
        QString name;
        QString glyph;
        QRgb tint = 0;
        qreal devicePixelRatio = 1;

        bool operator<(const PinLook& other) const;
    };

    void buildPinMarkers();
    void buildPinMarker(std::size_t index);
    const MarkerSprite& pinSprite(const PinLook& look);
    void keepOnlyShownSprites();
    void buildReportMarkers(const std::vector<StormReport>& reports,
                            const WeatherMapView::ReportText& reportText);
    void buildOutlines();

    qreal devicePixelRatio_ = 1;

    std::vector<WeatherMapView::LocationPin> pinState_;
    std::optional<Uuid> pinSelection_;
    std::vector<PinMarker> pinMarkers_;
    // The look of each marker, in the markers' order.
    std::vector<PinLook> pinLooks_;
    std::map<PinLook, MarkerSprite> pinSprites_;

    std::vector<std::string> reportIDs_;
    std::vector<ReportMarker> reportMarkers_;

    std::vector<WeatherMapView::AlertArea> alertState_;
    std::optional<std::string> highlighted_;
    std::shared_ptr<const AlertOutlines> outlines_ = std::make_shared<const AlertOutlines>();

    std::optional<RadarController::Viewport> radarViewport_;
    std::optional<qint64> radarImageKey_;
    std::optional<RadarOverlay> radar_;

    Revisions revisions_;
};

} // namespace velmora
