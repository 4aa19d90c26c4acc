#pragma once

#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/TileKey.h"

#include <QImage>
#include <QPainterPath>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace velmora {

class TileLoader;
class WeatherMapLayers;

// Paints the map bottom to top: background and graticule, base tiles, the radar image, alert
// outlines, saved-place markers, report markers and the open callout. Keeps what is costly to
// redo between paints: outlines projected at the current zoom (panning only translates them)
// and the radar image scaled to its size on screen.
class WeatherMapPainter {
public:
    static constexpr int maxTileZoom = 19;

    // The tiles covering the visible map at the camera's tile level, nearest the centre first.
    static std::vector<TileKey> visibleTiles(const MapCamera& camera);
    static int tileZoom(const MapCamera& camera);

    void paint(QPainter& painter, const MapCamera& camera, const WeatherMapLayers& layers,
               const TileLoader* tiles, const std::optional<std::string>& calloutReportID);

private:
    struct ScaledRadar {
        qint64 imageKey = 0;
        QSize size;
        double opacity = 0;
        QImage image;
    };

    static void paintBackground(QPainter& painter, const MapCamera& camera);
    static void paintTiles(QPainter& painter, const MapCamera& camera, const TileLoader& tiles);
    void paintRadar(QPainter& painter, const MapCamera& camera, const WeatherMapLayers& layers);
    void paintAlerts(QPainter& painter, const MapCamera& camera, const WeatherMapLayers& layers);
    static void paintMarkers(QPainter& painter, const MapCamera& camera,
                             const WeatherMapLayers& layers);
    static void paintCallout(QPainter& painter, const MapCamera& camera,
                             const WeatherMapLayers& layers, const std::string& reportID);
    void projectOutlines(const WeatherMapLayers& layers, double scale);

    // The outlines as paths in screen points of the whole world at `pathScale_`.
    std::vector<QPainterPath> paths_;
    double pathScale_ = 0;
    int pathRevision_ = -1;
    std::optional<ScaledRadar> scaledRadar_;
};

} // namespace velmora
