/*
 * Turns the map's inputs into things ready to draw: marker sprites, alert outlines and the radar
 * overlay. Each sync compares its new input with the one kept from the last build and returns
 * false when nothing differs; otherwise it stores the input, rebuilds from it and raises a
 * revision counter. Place sprites pass through a cache keyed by their look, pruned after a
 * rebuild. `hideCrowdedReports` works on the finished markers of both kinds, so it has to run
 * again after either list was rebuilt or the zoom changed.
 */
#include "Velmora/Map/WeatherMapLayers.h"

#include "Velmora/Theme/Theme.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace velmora {

namespace {

QString qtText(const std::string& text) {
    return QString::fromStdString(text);
}

// Spoken instead of the painted balloon: a pin "Oslo" with the subtitle "Norway" and an alert
// gives "Oslo, Norway, has active alerts".
QString pinAccessibleName(const WeatherMapView::LocationPin& pin) {
    QString name = qtText(pin.name) + QStringLiteral(", ") + qtText(pin.subtitle.value_or(""));
    if (pin.hasAlert) {
        name += QStringLiteral(", has active alerts");
    }
    return name;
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

// The order itself has no meaning; it makes a look usable as a key in the sprite map and in the
// set of shown looks. Whatever changes the drawing must appear on both sides, or two different
// looks would share one sprite.
bool WeatherMapLayers::PinLook::operator<(const PinLook& other) const {
    return std::tie(name, glyph, tint, devicePixelRatio) <
           std::tie(other.name, other.glyph, other.tint, other.devicePixelRatio);
}

// A list of the same length is patched marker by marker: a change of one place's weather, or of
// the selection, redraws only the markers whose look changed.
bool WeatherMapLayers::syncPins(const std::vector<WeatherMapView::LocationPin>& pins,
                                const std::optional<Uuid>& selection) {
    // The selection is compared too, because it changes a marker's tint while the pins stay equal.
    if (pins == pinState_ && selection == pinSelection_) {
        return false;
    }
    const auto isSelected = [](const WeatherMapView::LocationPin& pin,
                               const std::optional<Uuid>& chosen) {
        return chosen && pin.id == *chosen;
    };
    // Markers are matched by position, so another length rebuilds them all. Looks already in the
    // cache still keep their sprites, and only new ones are drawn.
    if (pins.size() != pinState_.size()) {
        pinState_ = pins;
        pinSelection_ = selection;
        buildPinMarkers();
    } else {
        // Collected while `pinState_` and `pinSelection_` still hold the old values. Moving the
        // selection from pin 1 to pin 4 of an otherwise equal list gives the indices 1 and 4.
        std::vector<std::size_t> changed;
        for (std::size_t index = 0; index < pins.size(); ++index) {
            if (pins[index] != pinState_[index] ||
                isSelected(pins[index], selection) != isSelected(pinState_[index], pinSelection_)) {
                changed.push_back(index);
            }
        }
        // Stored before the loop, since `buildPinMarker` reads the pin and the selection from
        // these members.
        pinState_ = pins;
        pinSelection_ = selection;
        for (const std::size_t index : changed) {
            buildPinMarker(index);
        }
    }
    // Pruning waits until `pinLooks_` describes the new markers; done earlier, it would keep the
    // old looks and could drop nothing.
    keepOnlyShownSprites();
    ++revisions_.pins;
    return true;
}

void WeatherMapLayers::buildPinMarkers() {
    // Both lists get their full length first, as `buildPinMarker` writes to them by index.
    pinMarkers_.assign(pinState_.size(), PinMarker{});
    pinLooks_.assign(pinState_.size(), PinLook{});
    for (std::size_t index = 0; index < pinState_.size(); ++index) {
        buildPinMarker(index);
    }
}

void WeatherMapLayers::buildPinMarker(std::size_t index) {
    const auto& pin = pinState_[index];
    const bool selected = pinSelection_ && pin.id == *pinSelection_;
    const QColor& tint = selected ? Theme::waveBlue() : Theme::navy();
    PinLook look{qtText(pin.name), qtText(pin.glyph), tint.rgba(), devicePixelRatio_};
    pinMarkers_[index] = {pin.id, MapProjection::mapPoint(pin.coordinate), tint,
                          pinAccessibleName(pin), pinSprite(look)};
    // Moved only now: the sprite lookup above still needed the look.
    pinLooks_[index] = std::move(look);
}

// The reference points into the cache and lasts until that entry is pruned; the caller copies the
// sprite into its marker at once. The counter rises only when a sprite had to be drawn.
const MarkerSprite& WeatherMapLayers::pinSprite(const PinLook& look) {
    auto found = pinSprites_.find(look);
    if (found == pinSprites_.end()) {
        found = pinSprites_
                    .emplace(look, MarkerSprite::locationPin(look.name, look.glyph,
                                                             QColor::fromRgba(look.tint),
                                                             look.devicePixelRatio))
                    .first;
        ++revisions_.pinSprites;
    }
    return found->second;
}

void WeatherMapLayers::keepOnlyShownSprites() {
    const std::set<PinLook> shown(pinLooks_.begin(), pinLooks_.end());
    std::erase_if(pinSprites_,
                  [&shown](const auto& entry) { return !shown.contains(entry.first); });
}

bool WeatherMapLayers::syncReports(const std::vector<StormReport>& reports,
                                   const WeatherMapView::ReportText& reportText) {
    std::vector<std::string> ids;
    ids.reserve(reports.size());
    for (const auto& report : reports) {
        ids.push_back(report.id());
    }
    // Only the ids and their order decide. A new `reportText` with unchanged ids leaves the
    // markers and their texts as they are.
    if (ids == reportIDs_) {
        return false;
    }
    // Set before the build, which takes each marker's id from this list.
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
        // A report without a place gets no marker, so marker and report indices can differ: if the
        // second of three has no coordinate, marker 1 carries the id of report 2.
        if (!report.coordinate) {
            continue;
        }
        // Calling an empty `std::function` would throw, so without one both texts stay empty.
        const auto [title, subtitle] =
            reportText ? reportText(report) : std::pair<std::string, std::string>();
        const bool isSnow = report.isSnow();
        // `isCrowded` keeps its default, so a rebuilt report counts as shown until the crowding is
        // worked out again.
        reportMarkers_.push_back({reportIDs_[i], MapProjection::mapPoint(*report.coordinate),
                                  qtText(title), qtText(subtitle), isSnow,
                                  QStringLiteral("Storm report: ") + qtText(title) +
                                      QStringLiteral(", ") + qtText(subtitle),
                                  MarkerSprite::stormReport(isSnow, devicePixelRatio_)});
    }
}

// Areas are told apart by id, hazard and the identity of their shared shape: comparing shapes
// point by point would cost as much as drawing them.
bool WeatherMapLayers::syncAlerts(const std::vector<WeatherMapView::AlertArea>& areas,
                                  const std::optional<std::string>& highlighted) {
    const auto same = [](const WeatherMapView::AlertArea& a, const WeatherMapView::AlertArea& b) {
        return a.shape == b.shape && a.id == b.id && a.hazard == b.hazard;
    };
    // Given both ends, `std::equal` also finds lists of different length unequal and never reads
    // past the shorter one.
    if (highlighted == highlighted_ &&
        std::equal(areas.begin(), areas.end(), alertState_.begin(), alertState_.end(), same)) {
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
    // A new list replaces the old one instead of changing it, because a worker may still be
    // drawing from the list it got through `sharedAlerts`.
    auto outlines = std::make_shared<AlertOutlines>();
    for (auto area = alertState_.rbegin(); area != alertState_.rend(); ++area) {
        if (!area->shape) {
            continue;
        }
        const QColor color = hazardColor(area->hazard);
        const bool isHighlighted = highlighted_ && area->id == *highlighted_;
        const auto& polygons = area->shape->polygons;
        for (std::size_t index = 0; index < polygons.size(); ++index) {
            // Fewer than three points enclose no area. The stored index counts the skipped
            // polygons too, so it still fits the shape's own list.
            if (polygons[index].outer().size() >= 3) {
                outlines->push_back({area->id, area->shape, index, color, isHighlighted});
            }
        }
    }
    outlines_ = std::move(outlines);
}

bool WeatherMapLayers::syncRadar(const std::optional<RadarController::Viewport>& viewport,
                                 const std::optional<QImage>& image, double opacity) {
    bool changed = false;
    // A new viewport drops the image and its key together. With the key gone, the comparison below
    // hands over any image given, even the one shown before.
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
    // Copies of a `QImage` that share their pixels have the same cache key, so an unchanged frame
    // is recognised without looking at its pixels.
    const std::optional<qint64> imageKey =
        image ? std::optional(image->cacheKey()) : std::optional<qint64>();
    if (imageKey != radarImageKey_) {
        radarImageKey_ = imageKey;
        radar_->image = image.value_or(QImage());
        ++revisions_.radarImage;
        changed = true;
    }
    // Compared with the opacity in use, not the last one asked for, so small steps add up: from
    // 0.7, a change to 0.7005 is ignored and a later 0.7015 is taken.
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
    // The ratio is part of every look, so all place sprites are drawn anew and the pruning then
    // drops those of the old ratio.
    buildPinMarkers();
    keepOnlyShownSprites();
    // Only the image is exchanged; texts and the crowded flag stay valid.
    for (auto& marker : reportMarkers_) {
        marker.sprite = MarkerSprite::stormReport(marker.isSnow, ratio);
    }
}

// Reports are taken in list order, and each one kept claims its space. If B overlaps A, and C
// overlaps only B, then A is kept, B hidden and C shown, because a hidden report claims nothing.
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
        // The balloon's rectangle is relative to the marked point, so moving it by the point's
        // screen position is enough.
        const QRectF balloon = report.sprite.balloon.translated(toScreen(report.point));
        const bool crowded = std::any_of(taken.begin(), taken.end(), [&](const QRectF& area) {
            return area.intersects(balloon);
        });
        if (!crowded) {
            taken.push_back(balloon);
        }
        // Compared before the flag is overwritten, so the result tells of reports hidden and of
        // reports shown again.
        changed = changed || crowded != report.isCrowded;
        report.isCrowded = crowded;
    }
    return changed;
}

} // namespace velmora
