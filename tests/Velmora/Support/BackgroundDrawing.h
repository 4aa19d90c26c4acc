#pragma once

#include "Velmora/Map/WeatherMapView.h"

#include <QApplication>
#include <QElapsedTimer>

namespace velmora::test {

// Lets the map's workers finish what they draw (the alert outlines among it), applying what they
// post; false when they have not within a generous bound.
inline bool waitForBackgroundDrawing(const WeatherMapView& map) {
    QElapsedTimer guard;
    guard.start();
    while (map.isDrawingInBackground() && guard.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return !map.isDrawingInBackground();
}

} // namespace velmora::test
