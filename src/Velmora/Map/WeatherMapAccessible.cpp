/*
 * Presents the map to assistive tools as a widget whose children are its real child widgets, then
 * the place markers, then the report markers. Marker interfaces are made when first asked for and
 * remembered by id, one list per kind. When a layer's revision changes, its list is dropped and
 * rebuilt on demand, so a marker's index always belongs to the current layer.
 */
#include "Velmora/Map/WeatherMapAccessible.h"

#include "Velmora/Map/MapMarkerAccessible.h"

#include <QCoreApplication>
#include <QTimer>
#include <vector>

namespace velmora {

namespace {

// Returning null for other objects lets Qt go on to its other factories.
QAccessibleInterface* makeInterface(const QString&, QObject* object) {
    auto* map = qobject_cast<WeatherMapView*>(object);
    return map != nullptr ? new WeatherMapAccessible(map) : nullptr;
}

// Later, because a caller may still hold one of them.
void deleteSoon(std::vector<QAccessible::Id> ids) {
    // Zero stands for a marker that was never asked for and so has no interface.
    std::erase(ids, QAccessible::Id(0));
    if (ids.empty() || QCoreApplication::instance() == nullptr) {
        return;
    }
    QTimer::singleShot(0, QCoreApplication::instance(), [ids = std::move(ids)] {
        for (const QAccessible::Id id : ids) {
            QAccessible::deleteAccessibleInterface(id);
        }
    });
}

} // namespace

WeatherMapAccessible::WeatherMapAccessible(WeatherMapView* map) : QAccessibleWidget(map) {}

// Qt deletes this interface with its widget (or at exit), when the markers are read no more.
WeatherMapAccessible::~WeatherMapAccessible() {
    for (const Generation& generation : generations_) {
        for (const QAccessible::Id id : generation.ids) {
            if (id != 0) {
                QAccessible::deleteAccessibleInterface(id);
            }
        }
    }
}

void WeatherMapAccessible::install() {
    // The static makes repeated calls harmless: the factory is installed once.
    static const bool installed = (QAccessible::installFactory(&makeInterface), true);
    (void)installed;
}

// While the widget is being destroyed it is no `WeatherMapView` any more, and has no markers.
WeatherMapView* WeatherMapAccessible::map() const {
    return qobject_cast<WeatherMapView*>(widget());
}

int WeatherMapAccessible::markerCount() const {
    const WeatherMapView* map = this->map();
    if (map == nullptr) {
        return 0;
    }
    return static_cast<int>(map->markerCount(Kind::place) + map->markerCount(Kind::report));
}

int WeatherMapAccessible::childCount() const {
    return QAccessibleWidget::childCount() + markerCount();
}

QAccessibleInterface* WeatherMapAccessible::child(int index) const {
    const int widgets = QAccessibleWidget::childCount();
    const WeatherMapView* map = this->map();
    // Negative indices go to the base class too, so the subtraction below cannot wrap around.
    if (index < widgets || map == nullptr) {
        return QAccessibleWidget::child(index);
    }
    // With 2 widgets, 3 places and 4 reports, child 6 is marker 4, which is report 1.
    // `indexOfChild` runs the same sum backwards: 2 + 3 + 1 = 6.
    const auto markerIndex = static_cast<std::size_t>(index - widgets);
    const std::size_t places = map->markerCount(Kind::place);
    if (markerIndex < places) {
        return marker({Kind::place, markerIndex});
    }
    if (markerIndex - places < map->markerCount(Kind::report)) {
        return marker({Kind::report, markerIndex - places});
    }
    return nullptr;
}

int WeatherMapAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* marker = dynamic_cast<const MapMarkerAccessible*>(child);
    if (marker == nullptr) {
        return QAccessibleWidget::indexOfChild(child);
    }
    const WeatherMapView* map = this->map();
    // A marker from an earlier revision, or of another map, has no index here, though a caller may
    // still hold it.
    if (map == nullptr || !marker->isValid() || marker->parent() != this) {
        return -1;
    }
    const std::size_t before =
        marker->marker().kind == Kind::place ? 0 : map->markerCount(Kind::place);
    return QAccessibleWidget::childCount() + static_cast<int>(before + marker->marker().index);
}

// The zoom buttons lie above the markers, and the topmost marker is the one a click selects.
QAccessibleInterface* WeatherMapAccessible::childAt(int x, int y) const {
    const WeatherMapView* map = this->map();
    if (map == nullptr) {
        return QAccessibleWidget::childAt(x, y);
    }
    // Accessibility passes screen coordinates: the map needs them in its own, whereas the child
    // widgets' rectangles below are compared on screen.
    const QPoint point = map->mapFromGlobal(QPoint(x, y));
    if (!map->rect().contains(point)) {
        return nullptr;
    }
    for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
        QAccessibleInterface* widget = QAccessibleWidget::child(index);
        if (widget != nullptr && widget->state().invisible == 0 && widget->rect().contains(x, y)) {
            return widget;
        }
    }
    const auto hit = map->markerAt(QPointF(point));
    return hit ? marker(*hit) : nullptr;
}

// Needs a live map and an index within the current layer; the callers see to both. Repeated calls
// for a marker give the same interface until its layer changes.
QAccessibleInterface* WeatherMapAccessible::marker(const WeatherMapView::MarkerRef& marker) const {
    WeatherMapView* map = this->map();
    Generation& generation = generations_[static_cast<std::size_t>(marker.kind)];
    const int revision = MapMarkerAccessible::layerRevision(*map, marker.kind);
    if (generation.revision != revision) {
        // The old interfaces go before the new revision is recorded, or their ids would be lost.
        // The other kind's list is untouched, as each kind has a revision of its own.
        deleteSoon(std::move(generation.ids));
        generation.revision = revision;
        generation.ids.assign(map->markerCount(marker.kind), 0);
    }
    QAccessible::Id& id = generation.ids.at(marker.index);
    if (id == 0) {
        // Registering hands the interface over to Qt, which is why only the id is kept and
        // deletion goes through it.
        id = QAccessible::registerAccessibleInterface(
            new MapMarkerAccessible(map, marker, revision));
    }
    return QAccessible::accessibleInterface(id);
}

} // namespace velmora
