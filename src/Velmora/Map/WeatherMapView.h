#pragma once

#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/TileKey.h"
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/HazardStyle.h"
#include "ZodezudArir/Models/StormReport.h"
#include "ZodezudArir/Models/Uuid.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class TileLoader;
class WeatherMapLayers;
class WeatherMapPainter;

// The map of the map page: base tiles, the radar image, alert outlines, saved-place and
// storm-report markers. The page hands it a fresh `Inputs` value, or new values of one layer's
// inputs, whenever its data changes; each layer is compared with what it last drew and rebuilt
// only when it differs.
class WeatherMapView : public QWidget {
    Q_OBJECT
public:
    // One saved-place marker.
    struct LocationPin {
        Uuid id;
        Coordinate coordinate;
        std::string name;
        // The short text inside the balloon (the temperature).
        std::string glyph;
        std::optional<std::string> subtitle;
        // Spoken only.
        bool hasAlert = false;

        bool operator==(const LocationPin&) const = default;
    };

    // One alert outline; only the hazard's colour is drawn. The shape is shared with the model,
    // never copied; areas are equal when their shapes are, point by point.
    struct AlertArea {
        std::string id;
        std::shared_ptr<const GeoShape> shape;
        HazardStyle hazard;

        bool operator==(const AlertArea& other) const;
    };

    // Title and subtitle of a storm-report marker.
    using ReportText = std::function<std::pair<std::string, std::string>(const StormReport&)>;

    struct Inputs {
        // In display order.
        std::vector<LocationPin> pins;
        std::optional<Uuid> selectedLocationID;
        // Most important first; the first is drawn on top and hit first.
        std::vector<AlertArea> alertAreas;
        std::optional<std::string> highlightedAlertID;
        std::vector<StormReport> reports;
        ReportText reportText;
        // Where the radar image lies; none means no radar overlay.
        std::optional<RadarController::Viewport> radarViewport;
        // Compared by identity (`QImage::cacheKey`): a new frame is a new image.
        std::optional<QImage> radarImage;
        double radarOpacity = 0.72;
        // The latest request to move the map; followed once per new value.
        std::optional<AppModel::MapFocus> focus;
        bool reduceMotion = false;
        // A click on a saved-place marker, every time.
        std::function<void(const Uuid&)> onSelectLocation;
        // A click on the map that is not on a marker: the alert hit, or none.
        std::function<void(const std::optional<std::string>&)> onSelectAlert;
        // The visible region after the map moved, or once it was first drawn.
        std::function<void(const RadarController::Viewport&)> onViewportChange;
    };

    // One marker on the map: the saved-place or storm-report marker at `index` of the layers'
    // `pins()` or `reports()`.
    struct MarkerRef {
        enum class Kind { place, report };
        Kind kind = Kind::place;
        std::size_t index = 0;

        bool operator==(const MarkerRef&) const = default;
    };

    // Base tiles from the template of `VELMORA_TILE_URL`, else OpenStreetMap.
    explicit WeatherMapView(QWidget* parent = nullptr);
    // Base tiles from `tiles`; none draws only the background and its graticule.
    explicit WeatherMapView(std::shared_ptr<TileLoader> tiles, QWidget* parent = nullptr);
    ~WeatherMapView() override;

    const Inputs& inputs() const { return inputs_; }
    // Applies a new value of the inputs: markers, outlines and radar where they changed, then a
    // new focus request.
    void setInputs(Inputs inputs);
    // New values of one layer's inputs; the other layers are left alone.
    void updatePins(std::vector<LocationPin> pins, std::optional<Uuid> selectedLocationID);
    // The pin of the same id takes the new value; a pin the map does not have is ignored.
    void updatePin(LocationPin pin);
    void updateAlertAreas(std::vector<AlertArea> areas, std::optional<std::string> highlighted);
    void updateReports(std::vector<StormReport> reports, ReportText reportText);
    void updateRadar(std::optional<RadarController::Viewport> viewport, std::optional<QImage> image,
                     double opacity);
    void updateFocus(std::optional<AppModel::MapFocus> focus, bool reduceMotion);

    // Reports the visible region through `onViewportChange`, unless the map is too small to show
    // one.
    void reportViewport();

    const MapCamera& camera() const { return camera_; }
    const WeatherMapLayers& layers() const { return *layers_; }
    std::size_t markerCount(MarkerRef::Kind kind) const;
    // The clickable balloon of a marker, in the map's coordinates.
    QRectF markerRect(const MarkerRef& marker) const;
    // The marker a click at `position` hits: report markers lie above saved-place markers, later
    // ones above earlier ones.
    std::optional<MarkerRef> markerAt(const QPointF& position) const;
    // What a click on a saved-place marker does: closes the open callout and calls
    // `onSelectLocation` with `id`.
    void selectLocation(Uuid id);
    // The storm report whose callout is open.
    const std::optional<std::string>& calloutReportID() const { return calloutReportID_; }
    bool isMoving() const;
    // Outlines, or the base map and radar image after a zoom, are being drawn on a worker; what
    // was drawn before stands in.
    bool isDrawingInBackground() const;

    // Western New York, where the map opens.
    static const MapCamera::Region& initialRegion();
    static constexpr int focusMoveMs = 300;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    void syncLayers();
    void syncPins();
    void syncReports();
    void syncDrawnLayers();
    void markersChanged();
    void applyFocus();
    void moveTo(const MapCamera& target, bool animated);
    void cameraChanged();
    void regionChanged();
    void zoomAround(double levels, const QPointF& anchor);
    void click(const QPointF& position);
    bool clickMarker(const QPointF& position);
    void clickMap(const QPointF& position);
    void closeCallout();
    void declutter(bool markersChanged);
    void syncCameraSize();
    qreal viewportScale() const;
    void paintControls(QPainter& painter) const;
    void placeZoomButtons();

    Inputs inputs_;
    std::shared_ptr<TileLoader> tiles_;
    std::unique_ptr<WeatherMapLayers> layers_;
    std::unique_ptr<WeatherMapPainter> painter_;
    MapCamera camera_;
    std::optional<AppModel::MapFocus> lastFocus_;
    // The region asked for before the map was first shown, fitted again to its size on screen.
    std::optional<MapCamera::Region> regionBeforeShow_;
    std::optional<std::string> calloutReportID_;
    // The zoom the crowded report markers were last found for.
    std::optional<double> declutteredZoom_;
    std::vector<TileKey> requestedTiles_;
    QVariantAnimation* move_;
    MapCamera moveStart_;
    MapCamera moveTarget_;
    QWidget* zoomIn_ = nullptr;
    QWidget* zoomOut_ = nullptr;
    std::optional<QPointF> pressedAt_;
    QPointF lastDragPoint_;
    bool dragging_ = false;
    bool drawnOnce_ = false;
};

} // namespace velmora
