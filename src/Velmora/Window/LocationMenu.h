#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/RegionDefaults.h"
#include "ZodezudArir/Models/SavedLocation.h"
#endif

#include <QMenu>
#include <functional>

namespace velmora {

class AppModel;

// The context menu of a saved place's sidebar row: show it on the map, rename, refresh, move it
// up or down, remove it. Built when it opens, for the place value of that moment; whether it
// can move is decided then.
class LocationMenu : public QMenu {
    Q_OBJECT
public:
    LocationMenu(AppModel& model, SavedLocation location, QWidget* parent = nullptr);

    // The span in degrees the map is asked to show around the place.
    static constexpr double mapSpanDegrees = RegionDefaults::placeSpan;

private:
    QAction* addItem(const char* name, const QString& title, std::function<void()> run);
};

} // namespace velmora
