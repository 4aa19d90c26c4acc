#pragma once

#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/HazardStyle.h"
#include "ZodezudArir/Models/StormReport.h"
#include "ZodezudArir/Models/Uuid.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

class TileLoader;

// The map of the map page: base tiles, the radar image, alert outlines, saved-place and
// storm-report markers. The page hands it a fresh `Inputs` value whenever its data changes; each
// layer is compared with what it last drew and rebuilt only when it differs.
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

    // One alert outline; only the hazard's colour is drawn.
    struct AlertArea {
        std::string id;
        GeoShape shape;
        HazardStyle hazard;

        bool operator==(const AlertArea&) const = default;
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

    // Base tiles from the template of `VELMORA_TILE_URL`, else OpenStreetMap.
    explicit WeatherMapView(QWidget* parent = nullptr);
    // Base tiles from `tiles`; none draws only the background and its graticule.
    explicit WeatherMapView(std::shared_ptr<TileLoader> tiles, QWidget* parent = nullptr);
    ~WeatherMapView() override;

    const Inputs& inputs() const { return inputs_; }
    // Applies a new value of the inputs: markers, outlines and radar where they changed, then a
    // new focus request.
    void setInputs(Inputs inputs);

    // The credit line of the base map, for the page to show.
    QString tileCredit() const;

    // Reports the visible region through `onViewportChange`, unless the map is too small to show
    // one.
    void reportViewport();

private:
    Inputs inputs_;
    std::shared_ptr<TileLoader> tiles_;
};

} // namespace velmora
