/*
 * Answers accessibility queries for a single map marker by looking it up in the map's layers each
 * time, storing only the map, the marker's kind and index, and a build number. The private map()
 * is the gate: methods that read marker data go through it and return an empty or invalid answer
 * when it yields null. Role, action interface and press action depend on whether the marker is a
 * saved place.
 */
#include "Velmora/Map/MapMarkerAccessible.h"

#include "Velmora/Map/WeatherMapLayers.h"

namespace velmora {

MapMarkerAccessible::MapMarkerAccessible(WeatherMapView* map, WeatherMapView::MarkerRef marker,
                                         int revision)
    : map_(map), marker_(marker), revision_(revision) {}

int MapMarkerAccessible::layerRevision(const WeatherMapView& map,
                                       WeatherMapView::MarkerRef::Kind kind) {
    // Places and reports count their builds separately, so rebuilding one layer leaves the other's
    // interfaces valid.
    const auto& revisions = map.layers().revisions();
    return kind == WeatherMapView::MarkerRef::Kind::place ? revisions.pins : revisions.reports;
}

// While the widget is being destroyed it is no `WeatherMapView` any more (its layers are gone), so
// the cast fails then as well.
WeatherMapView* MapMarkerAccessible::map() const {
    auto* map = qobject_cast<WeatherMapView*>(map_.data());
    // After a rebuild the same index may belong to another marker, so a differing build number
    // ends this interface's use.
    if (map == nullptr || layerRevision(*map, marker_.kind) != revision_) {
        return nullptr;
    }
    // The index is checked as well, because callers use it directly on the layer's list.
    return marker_.index < map->markerCount(marker_.kind) ? map : nullptr;
}

bool MapMarkerAccessible::isValid() const {
    return map() != nullptr;
}

// A marker is drawn by the map and has no QObject of its own, which Qt allows an interface to
// state with null.
QObject* MapMarkerAccessible::object() const {
    return nullptr;
}

QWindow* MapMarkerAccessible::window() const {
    const QAccessibleInterface* map = parent();
    // The window is reached through the map's interface, as there is no object here to derive it
    // from.
    return map != nullptr ? map->window() : nullptr;
}

QAccessibleInterface* MapMarkerAccessible::parent() const {
    return QAccessible::queryAccessibleInterface(map_.data());
}

QAccessibleInterface* MapMarkerAccessible::child(int) const {
    return nullptr;
}

int MapMarkerAccessible::childCount() const {
    return 0;
}

int MapMarkerAccessible::indexOfChild(const QAccessibleInterface*) const {
    return -1;
}

QAccessibleInterface* MapMarkerAccessible::childAt(int, int) const {
    return nullptr;
}

QString MapMarkerAccessible::text(QAccessible::Text type) const {
    const WeatherMapView* map = this->map();
    // Only the name is provided; other kinds of text, such as a description or value, come back
    // empty.
    if (map == nullptr || type != QAccessible::Name) {
        return {};
    }
    const auto& layers = map->layers();
    return isPlace() ? layers.pins()[marker_.index].accessibleName
                     : layers.reports()[marker_.index].accessibleName;
}

void MapMarkerAccessible::setText(QAccessible::Text, const QString&) {}

QRect MapMarkerAccessible::rect() const {
    const WeatherMapView* map = this->map();
    if (map == nullptr) {
        return {};
    }
    // The marker's rectangle is relative to the map widget, while assistive technologies expect
    // screen coordinates. It is first widened to whole pixels, so no part of the balloon is cut
    // off, and then moved by the widget's global origin.
    return map->markerRect(marker_).toAlignedRect().translated(map->mapToGlobal(QPoint(0, 0)));
}

QAccessible::Role MapMarkerAccessible::role() const {
    return isPlace() ? QAccessible::Button : QAccessible::StaticText;
}

// Markers scrolled out of the map stay its children, marked off screen, as the rows of a list do.
QAccessible::State MapMarkerAccessible::state() const {
    QAccessible::State state;
    const WeatherMapView* map = this->map();
    if (map == nullptr) {
        state.invalid = true;
        return state;
    }
    // A report marker flagged as crowded counts as invisible even while the map is shown; saved
    // places have no such case.
    state.invisible =
        !map->isVisible() || (!isPlace() && map->layers().reports()[marker_.index].isCrowded);
    state.offscreen = !map->markerRect(marker_).intersects(QRectF(map->rect()));
    return state;
}

void* MapMarkerAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface && isPlace()) {
        // The cast matters because the result travels as void*: with two base classes the action
        // part lies at its own address, and a plain this would point at the wrong one.
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList MapMarkerAccessible::actionNames() const {
    // An outdated place marker offers no action, in line with doAction(), which ignores it.
    if (isPlace() && isValid()) {
        return {pressAction()};
    }
    return {};
}

// The selection may hand the map new inputs and so rebuild its markers: this interface is read
// no more after it.
void MapMarkerAccessible::doAction(const QString& actionName) {
    WeatherMapView* map = this->map();
    // The role and name are tested again because a client can call this without having asked for
    // the action names.
    if (map == nullptr || !isPlace() || actionName != pressAction()) {
        return;
    }
    map->selectLocation(map->layers().pins()[marker_.index].id);
}

QStringList MapMarkerAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

} // namespace velmora
