#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#endif

#include <QObject>
#include <filesystem>
#include <memory>
#include <optional>

class QWidget;

namespace velmora {

class AppCommands;
class BlockedWindowClose;
class QuitCommand;
class RootView;

// The application: the one model of the process, the main window with its menu commands, and
// the settings window. Both windows share the model and carry the accent tint. The process
// ends when the last window closes or on Quit from any window; only the main window's frame and
// column widths are saved then, as every change of data was saved when made.
class VelmoraApp : public QObject {
    Q_OBJECT
public:
    // Creates the model, which reads the data files and starts refreshing, then opens the main
    // window. Needs the QApplication to exist.
    explicit VelmoraApp(AppModel::Environment environment = {});
    ~VelmoraApp() override;

    AppModel& model() const { return *model_; }
    RootView& mainWindow() const { return *mainWindow_; }
    QWidget& settingsWindow() const { return *settingsWindow_; }

    // Opens the settings window, or brings it to the front.
    void showSettings();

private:
    void addSettingsAndQuitItems();
    bool restoreWindowState();
    void saveWindowState();

    std::filesystem::path windowStateFile_;
    std::optional<int> lastInspectorWidth_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<RootView> mainWindow_;
    std::unique_ptr<QWidget> settingsWindow_;
    AppCommands* commands_ = nullptr;
    QuitCommand* quit_;
    std::unique_ptr<BlockedWindowClose> blockedWindowClose_;
};

} // namespace velmora
