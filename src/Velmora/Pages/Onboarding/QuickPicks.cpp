/*
 * Builds a fixed grid of tiles once and afterwards only changes their state. A click is passed to
 * the given action and changes nothing here; the tiles follow when the owner calls setSelected()
 * or the model reports changed locations, both of which lead to updateTiles().
 */
#include "Velmora/Pages/Onboarding/QuickPicks.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/Pages/Onboarding/QuickPickTile.h"

#include <QGridLayout>
#include <algorithm>
#include <utility>

namespace velmora {
namespace {

constexpr double nearbyMeters = 500;
constexpr int minimumColumnWidth = 140;
constexpr int gridSpacing = 8;

int columnCount(int width) {
    // n columns need n - 1 gaps, so one gap is added to the width before dividing. For 440 pixels,
    // 448 / 148 gives 3 columns, which take 436; for 100 pixels the division gives 0, and the
    // minimum of 1 also keeps the index arithmetic from dividing by zero.
    return std::max(1, (width + gridSpacing) / (minimumColumnWidth + gridSpacing));
}

} // namespace

QuickPicks::QuickPicks(AppModel& model, int width, std::function<void(const RegionalPlace&)> action,
                       QWidget* parent)
    : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("quickPicks"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(gridSpacing);
    grid->setVerticalSpacing(gridSpacing);
    const int columns = columnCount(width);
    for (const RegionalPlace& place : RegionalPlace::westernNewYork()) {
        auto* tile = new QuickPickTile(place, this);
        const int index = static_cast<int>(tiles_.size());
        // Tiles fill row by row: with 3 columns, index 4 lands in row 1, column 1. The column
        // count is not worked out again when the widget is resized.
        grid->addWidget(tile, index / columns, index % columns);
        // setChecked() does not emit clicked, so undoing the toggle cannot call this handler
        // again.
        connect(tile, &QAbstractButton::clicked, this, [tile, action] {
            // A click toggles a checkable button; what the tile shows follows the picks instead.
            tile->setChecked(!tile->isChecked());
            action(tile->place());
        });
        tiles_.push_back(tile);
    }
    for (int column = 0; column < columns; ++column) {
        grid->setColumnStretch(column, 1);
    }
    connect(&model_, &AppModel::locationsChanged, this, &QuickPicks::updateTiles);
    updateTiles();
}

void QuickPicks::setSelected(std::set<std::string> selected) {
    selected_ = std::move(selected);
    updateTiles();
}

std::string QuickPicks::subtitle(const RegionalPlace& place) {
    return place.county + " County, NY";
}

bool QuickPicks::isSavedNearby(const RegionalPlace& place,
                               const std::vector<SavedLocation>& saved) {
    return std::any_of(saved.begin(), saved.end(), [&place](const SavedLocation& location) {
        // The limit itself is excluded: a saved place exactly 500 m away does not count as nearby.
        return place.coordinate.distance(location.coordinate) < nearbyMeters;
    });
}

void QuickPicks::updateTiles() {
    for (QuickPickTile* tile : tiles_) {
        // Selection is matched by name and saving by distance, so a place saved under another name
        // is still recognised.
        tile->setState(isSavedNearby(tile->place(), model_.locations()),
                       selected_.contains(tile->place().name));
    }
}

} // namespace velmora
