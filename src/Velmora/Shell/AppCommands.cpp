/*
 * Builds the menu bar's menus and keeps their items in step with the model and its radar
 * controller. An item's action only changes the model or the controller; their change signals then
 * run the update methods, which set titles, check marks, visibility and enabled states. The
 * constructor depends on its order: the build methods create the items, the connections follow,
 * and each update method runs once for the starting state. Actions on the selected location look
 * it up when they fire and do nothing if there is none.
 */
#include "Velmora/Shell/AppCommands.h"

#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/Components/MenuText.h"
#include "Velmora/Components/Shortcuts.h"
#include "ZodezudArir/Models/RegionDefaults.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace velmora {
namespace {

// The letter of each page's item in the View menu.
char mnemonic(AppModel::Section section) {
    switch (section) {
    case AppModel::Section::map:
        return 'M';
    case AppModel::Section::lakeEffect:
        return 'L';
    case AppModel::Section::alerts:
        return 'A';
    case AppModel::Section::journal:
        return 'J';
    }
    // Reached only by a value outside the cases above. The zero letter is not found in a title, so
    // such an item gets no mnemonic.
    return 0;
}

// The title with its first `letter` marked as the item's mnemonic, any "&" of its own shown.
QString withMnemonic(std::string_view title, char letter) {
    // Runs before the mark is inserted, so the "&" added below is not treated as part of the
    // title.
    QString text = menuText(std::string(title));
    // The search respects case and takes the first match: "Map" with 'M' becomes "&Map". A title
    // without the letter is returned unmarked.
    const qsizetype at = text.indexOf(QLatin1Char(letter));
    if (at >= 0) {
        text.insert(at, QLatin1Char('&'));
    }
    return text;
}

// The action is copied into the connection because the reference may be gone when the item fires.
// The menu is the context object, so the connection ends with it. An empty key sequence means no
// shortcut.
QAction* addItem(QMenu& menu, const QString& title, const QKeySequence& shortcut,
                 const std::function<void()>& action) {
    QAction* item = menu.addAction(title);
    item->setShortcut(shortcut);
    QObject::connect(item, &QAction::triggered, &menu, [action] { action(); });
    return item;
}

// The action is not told the item's new check state. Callers flip the model's own value instead,
// and an update method sets the mark from it.
QAction* addCheckItem(QMenu& menu, const QString& title, const std::function<void()>& action) {
    QAction* item = addItem(menu, title, QKeySequence(), action);
    item->setCheckable(true);
    return item;
}

} // namespace

AppCommands::AppCommands(AppModel& model, QMenuBar& menuBar, QObject* parent)
    : QObject(parent), model_(model) {
    // These calls set the item pointers that the update methods use without a null check, so they
    // come before any connection or update.
    buildFileMenu(menuBar);
    buildViewMenu(menuBar);
    buildRadarMenu(menuBar);
    buildLocationMenu(menuBar);
    // F10 opens the first menu, as in other desktop applications.
    auto* openMenus = new QShortcut(QKeySequence(Qt::Key_F10), &menuBar);
    // value(0) gives a null action for an empty menu bar, where indexing would be out of range.
    connect(openMenus, &QShortcut::activated, &menuBar,
            [&menuBar] { menuBar.setActiveAction(menuBar.actions().value(0)); });

    // The controller is fetched once, here and for the frame items, so the model has to keep the
    // same one for as long as the menus are in use.
    RadarController* radar = model_.radar();
    connect(&model_, &AppModel::showInspectorChanged, this, &AppCommands::updateInspectorItem);
    connect(&model_, &AppModel::isSampleModeChanged, this, &AppCommands::updateSampleItem);
    connect(radar, &RadarController::isPlayingChanged, this, &AppCommands::updatePlaybackItems);
    connect(radar, &RadarController::timelineChanged, this, &AppCommands::updatePlaybackItems);
    connect(&model_, &AppModel::settingsChanged, this, &AppCommands::updateLayerItems);
    connect(&model_, &AppModel::selectedLocationIDChanged, this, &AppCommands::updateLocationMenu);
    // The list matters as well as the selection: a rename or a move changes the titles or the
    // allowed moves while the same location stays selected.
    connect(&model_, &AppModel::locationsChanged, this, &AppCommands::updateLocationMenu);

    // The signals report only later changes, so the starting state has to be filled in here. Until
    // then the items created with an empty title have no text.
    updateInspectorItem();
    updateSampleItem();
    updatePlaybackItems();
    updateLayerItems();
    updateLocationMenu();
}

void AppCommands::buildFileMenu(QMenuBar& menuBar) {
    fileMenu_ = menuBar.addMenu(QStringLiteral("&File"));
    addItem(*fileMenu_, QStringLiteral("&New Location…"), Shortcuts::newLocation(),
            [this] { model_.setShowAddLocation(true); });
    addItem(*fileMenu_, QStringLiteral("New &Storm Entry"), Shortcuts::newStormEntry(),
            [this] { model_.newEntry(); });
}

void AppCommands::buildViewMenu(QMenuBar& menuBar) {
    QMenu* menu = menuBar.addMenu(QStringLiteral("&View"));
    int digit = 0;
    for (const AppModel::Section section : AppModel::allSections) {
        ++digit;
        // Pages get Ctrl+1, Ctrl+2 and so on in the order of allSections. The digit keys have
        // consecutive codes, so Key_0 + 1 is Key_1; this works for up to nine pages.
        addItem(*menu, withMnemonic(title(section), mnemonic(section)),
                QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + digit)),
                [this, section] { model_.setSection(section); });
    }
    menu->addSeparator();
    inspectorItem_ = addItem(*menu, QString(), Shortcuts::inspector(),
                             [this] { model_.setShowInspector(!model_.showInspector()); });
    addItem(*menu, QStringLiteral("&Refresh Now"), Shortcuts::refreshNow(),
            [this] { model_.refreshNow(); });
    menu->addSeparator();
    sampleItem_ =
        addCheckItem(*menu, QStringLiteral("Use &Sample Data"), [this] { toggleSampleMode(); });
    menu->addSeparator();
}

void AppCommands::buildRadarMenu(QMenuBar& menuBar) {
    QMenu* menu = menuBar.addMenu(QStringLiteral("&Radar"));
    RadarController* radar = model_.radar();
    playItem_ = addItem(*menu, QString(), Shortcuts::playback(), [this] { togglePlayback(); });
    previousFrameItem_ = addItem(*menu, QStringLiteral("Pre&vious Frame"),
                                 Shortcuts::previousFrame(), [radar] { radar->step(-1); });
    nextFrameItem_ = addItem(*menu, QStringLiteral("&Next Frame"), Shortcuts::nextFrame(),
                             [radar] { radar->step(1); });
    latestFrameItem_ = addItem(*menu, QStringLiteral("La&test Frame"), Shortcuts::latestFrame(),
                               [this] { showLatestFrame(); });
    menu->addSeparator();
    // Flips the stored setting, not the item's mark. The model's change signal leads to
    // updateLayerItems, which sets the mark, so a change made in the settings window shows here
    // too.
    showRadarItem_ = addCheckItem(*menu, QStringLiteral("Show &Radar"), [this] {
        model_.updateSettings(
            [](AppSettings& settings) { settings.showRadar = !settings.showRadar; });
    });
    showAlertAreasItem_ = addCheckItem(*menu, QStringLiteral("Show Alert &Areas"), [this] {
        model_.updateSettings(
            [](AppSettings& settings) { settings.showAlertAreas = !settings.showAlertAreas; });
    });
    showStormReportsItem_ = addCheckItem(*menu, QStringLiteral("Show Storm Rep&orts"), [this] {
        model_.updateSettings(
            [](AppSettings& settings) { settings.showStormReports = !settings.showStormReports; });
    });
    menu->addSeparator();
    addItem(*menu, QStringLiteral("Show &Western New York"), Shortcuts::westernNewYork(),
            [this] { showOnMap(RegionDefaults::center, RegionDefaults::latitudeSpan); });
}

// The menu holds every item once; those that do not apply to the current selection are
// hidden, which also turns their shortcuts off.
void AppCommands::buildLocationMenu(QMenuBar& menuBar) {
    QMenu* menu = menuBar.addMenu(QStringLiteral("&Location"));
    // A placeholder for when nothing is selected. It stays disabled and has no action.
    noLocationItem_ = menu->addAction(QStringLiteral("No Location Selected"));
    noLocationItem_->setEnabled(false);
    showOnMapItem_ =
        addItem(*menu, QString(), Shortcuts::showOnMap(), [this] { showSelectedOnMap(); });
    renameItem_ = addItem(*menu, QStringLiteral("&Rename…"), Shortcuts::rename(),
                          [this] { renameSelected(); });
    // Both separators are kept so that updateLocationMenu can hide them together with the items
    // they divide.
    locationDividers_[0] = menu->addSeparator();
    moveUpItem_ = addItem(*menu, QStringLiteral("Move &Up"), Shortcuts::moveUp(),
                          [this] { moveSelected(-1); });
    moveDownItem_ = addItem(*menu, QStringLiteral("Move &Down"), Shortcuts::moveDown(),
                            [this] { moveSelected(1); });
    locationDividers_[1] = menu->addSeparator();
    removeItem_ = addItem(*menu, QString(), Shortcuts::remove(), [this] { removeSelected(); });
}

void AppCommands::updateInspectorItem() {
    inspectorItem_->setText(model_.showInspector() ? QStringLiteral("Hide &Inspector")
                                                   : QStringLiteral("Show &Inspector"));
}

void AppCommands::updateSampleItem() {
    sampleItem_->setChecked(model_.isSampleMode());
}

void AppCommands::updatePlaybackItems() {
    const RadarController* radar = model_.radar();
    const auto frameCount = radar->frames().size();
    playItem_->setText(radar->isPlaying() ? QStringLiteral("&Pause Loop")
                                          : QStringLiteral("&Play Loop"));
    // A loop needs at least two frames, while stepping is offered from one. With a single frame,
    // Play is disabled and the three frame items are enabled.
    playItem_->setEnabled(frameCount >= 2);
    previousFrameItem_->setEnabled(frameCount > 0);
    nextFrameItem_->setEnabled(frameCount > 0);
    latestFrameItem_->setEnabled(frameCount > 0);
}

void AppCommands::updateLayerItems() {
    const AppSettings& settings = model_.settings();
    showRadarItem_->setChecked(settings.showRadar);
    showAlertAreasItem_->setChecked(settings.showAlertAreas);
    showStormReportsItem_->setChecked(settings.showStormReports);
}

void AppCommands::updateLocationMenu() {
    const auto selected = model_.selectedLocation();
    // The placeholder and the real items are never visible together: each update shows one group
    // and hides the other.
    noLocationItem_->setVisible(!selected);
    for (QAction* item : {showOnMapItem_, renameItem_, locationDividers_[0], moveUpItem_,
                          moveDownItem_, locationDividers_[1], removeItem_}) {
        item->setVisible(selected.has_value());
    }
    // Everything below reads the selected location, so it must not run without one. The hidden
    // items keep their old titles, which are rewritten when a location is next selected.
    if (!selected) {
        return;
    }
    // Only the name goes through menuText. The fixed wording carries its own "&" mark, which has
    // to stay a mnemonic.
    showOnMapItem_->setText(QStringLiteral("&Show “") + menuText(selected->name) +
                            QStringLiteral("” on Map"));
    removeItem_->setText(QStringLiteral("R&emove “") + menuText(selected->name) +
                         QStringLiteral("”"));
    // -1 is up and 1 is down, the same offsets that moveSelected passes on, so an item is enabled
    // exactly when the model accepts its move.
    moveUpItem_->setEnabled(model_.canMove(selected->id, -1));
    moveDownItem_->setEnabled(model_.canMove(selected->id, 1));
}

// A checkable item has already flipped its mark when it fires; the model decides what it shows.
void AppCommands::toggleSampleMode() {
    model_.setSampleMode(!model_.isSampleMode());
    // Called directly as well as by the signal: if the model kept its old mode, no change might be
    // reported, and the mark flipped by the click would be left wrong.
    updateSampleItem();
}

void AppCommands::togglePlayback() {
    RadarController* radar = model_.radar();
    // Decides by the controller's state, not by the item's title, which is rewritten only when a
    // signal arrives.
    if (radar->isPlaying()) {
        radar->pause();
    } else {
        radar->play();
    }
}

void AppCommands::showLatestFrame() {
    RadarController* radar = model_.radar();
    // Pausing first keeps a running loop from moving on from the frame chosen below.
    radar->pause();
    // Converted to a signed number before subtracting, as an unsigned 0 - 1 would wrap to a huge
    // value. Twelve frames give index 11; none gives max(0, -1) = 0.
    const int frameCount = static_cast<int>(radar->frames().size());
    radar->setFrameIndex(std::max(0, frameCount - 1));
}

void AppCommands::showOnMap(Coordinate center, double spanDegrees) {
    model_.setSection(AppModel::Section::map);
    // The random id makes each request distinct, even when the same place is shown twice in a row.
    model_.setMapFocus(AppModel::MapFocus{center, spanDegrees, Uuid::random()});
}

void AppCommands::showSelectedOnMap() {
    if (const auto place = model_.selectedLocation()) {
        showOnMap(place->coordinate, RegionDefaults::placeSpan);
    }
}

void AppCommands::renameSelected() {
    // Not const, so the location can be moved into the model instead of being copied again.
    if (auto place = model_.selectedLocation()) {
        model_.setRenamingLocation(std::move(place));
    }
}

void AppCommands::moveSelected(int by) {
    if (const auto place = model_.selectedLocation()) {
        model_.move(place->id, by);
    }
}

void AppCommands::removeSelected() {
    // `place` is a local copy, so its id stays valid while the model drops its own entry.
    if (const auto place = model_.selectedLocation()) {
        model_.remove(place->id);
    }
}

} // namespace velmora
