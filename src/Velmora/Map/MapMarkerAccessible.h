#pragma once

#include "Velmora/Map/WeatherMapView.h"

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QPointer>

namespace velmora {

// One marker of the map for assistive technologies: its name is the marker's label, its rectangle
// the marker's balloon on screen. A saved-place marker is a button whose press selects the place as
// a click does; a storm-report marker is static text, since its label already says all that its
// callout shows.
//
// It stands for the marker of one build of its layer (`revision`) and is invalid once that layer
// was rebuilt or the map is gone. Made by `WeatherMapAccessible` only.
class MapMarkerAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MapMarkerAccessible(WeatherMapView* map, WeatherMapView::MarkerRef marker, int revision);

    // How often the layer of `kind` markers was built.
    static int layerRevision(const WeatherMapView& map, WeatherMapView::MarkerRef::Kind kind);

    const WeatherMapView::MarkerRef& marker() const { return marker_; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text type, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    // The map while this marker is still on it, else none.
    WeatherMapView* map() const;
    bool isPlace() const { return marker_.kind == WeatherMapView::MarkerRef::Kind::place; }

    QPointer<QWidget> map_;
    WeatherMapView::MarkerRef marker_;
    int revision_;
};

} // namespace velmora
