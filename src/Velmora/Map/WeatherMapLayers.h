#pragma once

#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/MarkerSprite.h"
#include "Velmora/Map/WeatherMapView.h"

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// What the map shows above its base tiles, and the inputs it was built from. Each layer is
// compared as a whole with its new inputs and rebuilt as a whole when they differ.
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

    // One polygon of an alert area: its outer ring and every hole, in map points.
    struct AlertOutline {
        std::string alertID;
        std::vector<std::vector<MapPoint>> rings;
        MapRect bounds;
        QColor color;
        bool isHighlighted = false;
    };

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
    const std::vector<AlertOutline>& alerts() const { return outlines_; }
    const std::optional<RadarOverlay>& radar() const { return radar_; }
    const Revisions& revisions() const { return revisions_; }

    static constexpr double opacityTolerance = 0.001;

private:
    void buildPinMarkers();
    void buildReportMarkers(const std::vector<StormReport>& reports,
                            const WeatherMapView::ReportText& reportText);
    void buildOutlines();

    qreal devicePixelRatio_ = 1;

    std::vector<WeatherMapView::LocationPin> pinState_;
    std::optional<Uuid> pinSelection_;
    std::vector<PinMarker> pinMarkers_;

    std::vector<std::string> reportIDs_;
    std::vector<ReportMarker> reportMarkers_;

    std::vector<WeatherMapView::AlertArea> alertState_;
    std::optional<std::string> highlighted_;
    std::vector<AlertOutline> outlines_;

    std::optional<RadarController::Viewport> radarViewport_;
    std::optional<qint64> radarImageKey_;
    std::optional<RadarOverlay> radar_;

    Revisions revisions_;
};

} // namespace velmora
