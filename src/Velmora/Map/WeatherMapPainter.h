#pragma once

#include "Velmora/Map/BaseMapRaster.h"
#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/OutlineRaster.h"
#include "Velmora/Map/RadarRaster.h"
#include "Velmora/Map/TileKey.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace velmora {

class MainQueue;
class TileLoader;
class WeatherMapLayers;

// Paints the map bottom to top: background and graticule, base tiles, the radar image, alert
// outlines, saved-place markers, report markers and the open callout. Keeps what is costly to
// redo between paints: the base map and the outlines drawn at the current zoom (panning only
// moves them) and the radar image scaled to its size on screen. After a zoom each stands in,
// scaled, until a worker has drawn it sharp again.
class WeatherMapPainter {
public:
    // `redraw` is called on the GUI thread when something drawn in the background is ready.
    WeatherMapPainter(std::shared_ptr<MainQueue> queue, std::function<void()> redraw);

    static constexpr int maxTileZoom = 19;

    // The tiles covering the visible map at the camera's tile level, nearest the centre first.
    static std::vector<TileKey> visibleTiles(const MapCamera& camera);
    static int tileZoom(const MapCamera& camera);

    // Where a storm report's callout puts its texts, from the box's top left: at most 320 wide,
    // each text wrapped to as many lines as it needs, so no part of a report is cut off.
    struct CalloutLayout {
        QSizeF size;
        QRectF title;
        QRectF subtitle;
    };
    static CalloutLayout calloutLayout(const QString& title, const QString& subtitle);

    bool isDrawingInBackground() const {
        return outlines_.isDrawing() || base_.isDrawing() || radar_.isDrawing();
    }
    // Draws a newly loaded tile into the base map kept between paints.
    void tileArrived(const TileKey& key, const TileLoader& tiles);
    void paint(QPainter& painter, const MapCamera& camera, const WeatherMapLayers& layers,
               const TileLoader* tiles, const std::optional<std::string>& calloutReportID);

private:
    static void paintMarkers(QPainter& painter, const MapCamera& camera,
                             const WeatherMapLayers& layers);
    static void paintCallout(QPainter& painter, const MapCamera& camera,
                             const WeatherMapLayers& layers, const std::string& reportID);

    BaseMapRaster base_;
    RadarRaster radar_;
    OutlineRaster outlines_;
};

} // namespace velmora
