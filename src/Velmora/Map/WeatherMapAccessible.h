#pragma once

#include "Velmora/Map/WeatherMapView.h"

#include <QAccessibleWidget>
#include <array>
#include <vector>

namespace velmora {

// The accessible interface of the map: the widget itself (named "Weather map"), its child widgets
// (the zoom buttons) and then, since the markers are only painted, one `MapMarkerAccessible` per
// saved-place marker and per storm-report marker, in the layers' order.
//
// Qt's cache owns the marker interfaces. They belong to one build of their layer: when the layer is
// rebuilt, the next look at the children makes new interfaces, and the old ones, invalid from then
// on, are deleted once control is back in the event loop, never while a caller may still hold one.
class WeatherMapAccessible : public QAccessibleWidget {
public:
    explicit WeatherMapAccessible(WeatherMapView* map);

    // Makes Qt ask this class for the interface of every `WeatherMapView`; once is enough.
    static void install();

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

protected:
    ~WeatherMapAccessible() override;

private:
    using Kind = WeatherMapView::MarkerRef::Kind;

    // The interfaces made for one build of a marker layer, by marker index; 0 where none was asked
    // for yet.
    struct Generation {
        int revision = -1;
        std::vector<QAccessible::Id> ids;
    };

    // None while the widget is being destroyed.
    WeatherMapView* map() const;
    int markerCount() const;
    QAccessibleInterface* marker(const WeatherMapView::MarkerRef& marker) const;

    mutable std::array<Generation, 2> generations_;
};

} // namespace velmora
