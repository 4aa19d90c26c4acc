#pragma once

#include "ZodezudArir/Models/Coordinate.h"

#include <QObject>
#include <array>

class QAction;
class QMenu;
class QMenuBar;

namespace velmora {

class AppModel;

// The menu-bar commands of the main window: the File menu's two new-item commands, the View
// menu's pages, inspector, refresh and sample-data items, and the "Radar" and "Location" menus.
// Every item acts on the model or its radar controller; titles and enabled states follow the
// model's signals. Keeps no state of its own beyond the actions.
class AppCommands : public QObject {
    Q_OBJECT
public:
    AppCommands(AppModel& model, QMenuBar& menuBar, QObject* parent = nullptr);

    QMenu* fileMenu() const { return fileMenu_; }

private:
    void buildFileMenu(QMenuBar& menuBar);
    void buildViewMenu(QMenuBar& menuBar);
    void buildRadarMenu(QMenuBar& menuBar);
    void buildLocationMenu(QMenuBar& menuBar);

    void updateInspectorItem();
    void updateSampleItem();
    void updatePlaybackItems();
    void updateLayerItems();
    void updateLocationMenu();

    void toggleSampleMode();
    void togglePlayback();
    void showLatestFrame();
    // Shows the map page and asks it to move to the given view.
    void showOnMap(Coordinate center, double spanDegrees);
    void showSelectedOnMap();
    void renameSelected();
    void moveSelected(int by);
    void removeSelected();

    AppModel& model_;
    QMenu* fileMenu_ = nullptr;

    QAction* inspectorItem_ = nullptr;
    QAction* sampleItem_ = nullptr;

    QAction* playItem_ = nullptr;
    QAction* previousFrameItem_ = nullptr;
    QAction* nextFrameItem_ = nullptr;
    QAction* latestFrameItem_ = nullptr;
    QAction* showRadarItem_ = nullptr;
    QAction* showAlertAreasItem_ = nullptr;
    QAction* showStormReportsItem_ = nullptr;

    QAction* noLocationItem_ = nullptr;
    QAction* showOnMapItem_ = nullptr;
    QAction* renameItem_ = nullptr;
    QAction* moveUpItem_ = nullptr;
    QAction* moveDownItem_ = nullptr;
    QAction* removeItem_ = nullptr;
    std::array<QAction*, 2> locationDividers_{};
};

} // namespace velmora
