#include "Velmora/Map/WeatherMapLayers.h"

#include "Velmora/Theme/Theme.h"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

QString pinAccessibleName(const WeatherMapView::LocationPin& pin) {
    QString name = qtText(pin.name) + QStringLiteral(", ") + qtText(pin.subtitle.value_or(""));
    if (pin.hasAlert) {
        name += QStringLiteral(", has active alerts");
    }
    return name;
}

MapRect boundsOf(const std::vector<MapPoint>& ring) {
    const auto [minX, maxX] = std::minmax_element(
        ring.begin(), ring.end(), [](const MapPoint& a, const MapPoint& b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(
        ring.begin(), ring.end(), [](const MapPoint& a, const MapPoint& b) { return a.y < b.y; });
    return {minX->x, minY->y, maxX->x - minX->x, maxY->y - minY->y};
}

std::vector<MapPoint> projected(const std::vector<Coordinate>& ring) {
    std::vector<MapPoint> points;
    points.reserve(ring.size());
    for (const Coordinate& coordinate : ring) {
        points.push_back(MapProjection::mapPoint(coordinate));
    }
    return points;
}

QColor hazardColor(const HazardStyle& hazard) {
    const RGBColor rgb = hazard.rgb();
    return QColor::fromRgbF(static_cast<float>(rgb.red), static_cast<float>(rgb.green),
                            static_cast<float>(rgb.blue));
}

MapRect mapRect(const RadarController::Viewport& viewport) {
    return {viewport.x, viewport.y, viewport.width, viewport.height};
}

} // namespace

bool WeatherMapLayers::syncPins(const std::vector<WeatherMapView::LocationPin>& pins,
                                const std::optional<Uuid>& selection) {
    if (pins == pinState_ && selection == pinSelection_) {
        return false;
    }
    pinState_ = pins;
    pinSelection_ = selection;
    buildPinMarkers();
    ++revisions_.pins;
    return true;
}

void WeatherMapLayers::buildPinMarkers() {
    pinMarkers_.clear();
    pinMarkers_.reserve(pinState_.size());
    for (const auto& pin : pinState_) {
        const bool selected = pinSelection_ && pin.id == *pinSelection_;
        const QColor& tint = selected ? Theme::waveBlue() : Theme::navy();
        pinMarkers_.push_back({pin.id, MapProjection::mapPoint(pin.coordinate), tint,
                               pinAccessibleName(pin),
                               MarkerSprite::locationPin(qtText(pin.name), qtText(pin.glyph), tint,
                                                         devicePixelRatio_)});
    }
}

bool WeatherMapLayers::syncReports(const std::vector<StormReport>& reports,
                                   const WeatherMapView::ReportText& reportText) {
    std::vector<std::string> ids;
    ids.reserve(reports.size());
    for (const auto& report : reports) {
        ids.push_back(report.id());
    }
    if (ids == reportIDs_) {
        return false;
    }
    reportIDs_ = std::move(ids);
    buildReportMarkers(reports, reportText);
    ++revisions_.reports;
    return true;
}

void WeatherMapLayers::buildReportMarkers(const std::vector<StormReport>& reports,
                                          const WeatherMapView::ReportText& reportText) {
    reportMarkers_.clear();
    for (std::size_t i = 0; i < reports.size(); ++i) {
        const StormReport& report = reports[i];
        if (!report.coordinate) {
            continue;
        }
        const auto [title, subtitle] =
            reportText ? reportText(report) : std::pair<std::string, std::string>();
        const bool isSnow = report.isSnow();
        reportMarkers_.push_back({reportIDs_[i], MapProjection::mapPoint(*report.coordinate),
                                  qtText(title), qtText(subtitle), isSnow,
                                  QStringLiteral("Storm report: ") + qtText(title) +
                                      QStringLiteral(", ") + qtText(subtitle),
                                  MarkerSprite::stormReport(isSnow, devicePixelRatio_)});
    }
}

bool WeatherMapLayers::syncAlerts(const std::vector<WeatherMapView::AlertArea>& areas,
                                  const std::optional<std::string>& highlighted) {
    if (areas == alertState_ && highlighted == highlighted_) {
        return false;
    }
    alertState_ = areas;
    highlighted_ = highlighted;
    buildOutlines();
    ++revisions_.alerts;
    return true;
}

// Later outlines are drawn above earlier ones, so walking the areas backwards puts the first
// (most important) area on top.
void WeatherMapLayers::buildOutlines() {
    outlines_.clear();
    for (auto area = alertState_.rbegin(); area != alertState_.rend(); ++area) {
        const QColor color = hazardColor(area->hazard);
        const bool isHighlighted = highlighted_ && area->id == *highlighted_;
        for (const GeoPolygon& polygon : area->shape.polygons) {
            if (polygon.outer().size() < 3) {
                continue;
            }
            AlertOutline outline{area->id, {}, {}, color, isHighlighted};
            for (const auto& ring : polygon.rings) {
                outline.rings.push_back(projected(ring));
            }
            outline.bounds = boundsOf(outline.rings.front());
            outlines_.push_back(std::move(outline));
        }
    }
}

bool WeatherMapLayers::syncRadar(const std::optional<RadarController::Viewport>& viewport,
                                 const std::optional<QImage>& image, double opacity) {
    bool changed = false;
    if (viewport != radarViewport_) {
        radarViewport_ = viewport;
        radar_.reset();
        if (viewport) {
            radar_ = RadarOverlay{mapRect(*viewport), {}, opacity};
        }
        radarImageKey_.reset();
        ++revisions_.radarOverlay;
        changed = true;
    }
    if (!radar_) {
        return changed;
    }
    const std::optional<qint64> imageKey =
        image ? std::optional(image->cacheKey()) : std::optional<qint64>();
    if (imageKey != radarImageKey_) {
        radarImageKey_ = imageKey;
        radar_->image = image.value_or(QImage());
        ++revisions_.radarImage;
        changed = true;
    }
    if (std::abs(radar_->opacity - opacity) > opacityTolerance) {
        radar_->opacity = opacity;
        ++revisions_.radarOpacity;
        changed = true;
    }
    return changed;
}

void WeatherMapLayers::setDevicePixelRatio(qreal ratio) {
    if (ratio == devicePixelRatio_) {
        return;
    }
    devicePixelRatio_ = ratio;
    buildPinMarkers();
    for (auto& marker : reportMarkers_) {
        marker.sprite = MarkerSprite::stormReport(marker.isSnow, ratio);
    }
}

bool WeatherMapLayers::hideCrowdedReports(const std::function<QPointF(const MapPoint&)>& toScreen) {
    // A place marker's name under its balloon counts as taken too.
    std::vector<QRectF> taken;
    taken.reserve(pinMarkers_.size() + reportMarkers_.size());
    for (const auto& pin : pinMarkers_) {
        taken.emplace_back(toScreen(pin.point) - pin.sprite.anchor,
                           pin.sprite.image.deviceIndependentSize());
    }
    bool changed = false;
    for (auto& report : reportMarkers_) {
        const QRectF balloon = report.sprite.balloon.translated(toScreen(report.point));
        const bool crowded = std::any_of(taken.begin(), taken.end(), [&](const QRectF& area) {
            return area.intersects(balloon);
        });
        if (!crowded) {
            taken.push_back(balloon);
        }
        changed = changed || crowded != report.isCrowded;
        report.isCrowded = crowded;
    }
    return changed;
}

} // namespace velmora
