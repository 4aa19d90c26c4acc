#pragma once

#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/RegionalPlace.h"
#include "ZodezudArir/Models/SavedLocation.h"
#endif

#include <QWidget>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace velmora {

class AppModel;
class QuickPickTile;

// The grid of the 20 built-in places in list order. A place less than 500 m from a saved place
// shows as picked and cannot be clicked; a place named in `selected` shows as picked. A click on
// a tile only calls the action with its place.
class QuickPicks : public QWidget {
    Q_OBJECT
public:
    // Columns at least 140 pixels wide fill `width`.
    QuickPicks(AppModel& model, int width, std::function<void(const RegionalPlace&)> action,
               QWidget* parent = nullptr);

    void setSelected(std::set<std::string> selected);
    const std::vector<QuickPickTile*>& tiles() const { return tiles_; }

    // The subtitle a built-in place is saved with: its county, then " County, NY".
    static std::string subtitle(const RegionalPlace& place);
    // The place lies less than 500 m from one of the saved places.
    static bool isSavedNearby(const RegionalPlace& place, const std::vector<SavedLocation>& saved);

private:
    void updateTiles();

    AppModel& model_;
    std::set<std::string> selected_;
    std::vector<QuickPickTile*> tiles_;
};

} // namespace velmora
