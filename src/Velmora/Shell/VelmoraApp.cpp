#include "Velmora/Shell/VelmoraApp.h"

#include "Velmora/Components/Shortcuts.h"
#include "Velmora/Pages/Settings/SettingsView.h"
#include "Velmora/Shell/AppCommands.h"
#include "Velmora/Shell/BlockedWindowClose.h"
#include "Velmora/Shell/QuitCommand.h"
#include "Velmora/Shell/WindowState.h"
#include "Velmora/Theme/AppIcon.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Window/RootView.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <utility>

namespace velmora {
namespace {

constexpr QSize mainWindowDefaultSize(1360, 860);

// Gives a window the accent colour as the tint of its controls, and gives it again when the
// desktop's palette changes between light and dark.
class AccentTint : public QObject {
public:
    explicit AccentTint(QWidget& window) : QObject(&window), window_(window) {
        apply();
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::ApplicationPaletteChange) {
            apply();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void apply() {
        const QColor accent = Theme::accent().resolved(QApplication::palette());
        QPalette palette = window_.palette();
        palette.setColor(QPalette::Highlight, accent);
        palette.setColor(QPalette::HighlightedText, Theme::textOnAccent(QApplication::palette()));
        palette.setColor(QPalette::Link, accent);
        window_.setPalette(palette);
    }

    QWidget& window_;
};

std::unique_ptr<QWidget> makeSettingsWindow(AppModel& model) {
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("settingsWindow"));
    window->setWindowTitle(QStringLiteral("Settings"));
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new SettingsView(model));
    auto* close = new QAction(QStringLiteral("Close"), window.get());
    close->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)});
    QObject::connect(close, &QAction::triggered, window.get(), &QWidget::close);
    window->addAction(close);
    return window;
}

// Keeps a restored window within the available part of its screen. A maximised or full-screen
// window is sized by the window system.
void keepOnScreen(QWidget& window) {
    if (window.isMaximized() || window.isFullScreen() || window.screen() == nullptr) {
        return;
    }
    const QRect frame = window.frameGeometry();
    const QRect kept = WindowState::clampedFrame(frame, window.screen()->availableGeometry());
    if (kept == frame) {
        return;
    }
    const QSize decoration = window.frameSize() - window.size();
    window.resize(kept.size() - decoration);
    window.move(kept.topLeft());
}

} // namespace

VelmoraApp::VelmoraApp(AppModel::Environment environment)
    : windowStateFile_(WindowState::file(environment.dataFolder)),
      model_(std::make_unique<AppModel>(std::move(environment))),
      mainWindow_(std::make_unique<RootView>(*model_)),
      settingsWindow_(makeSettingsWindow(*model_)), quit_(new QuitCommand(this)),
      blockedWindowClose_(std::make_unique<BlockedWindowClose>()) {
    QApplication::setApplicationDisplayName(QStringLiteral("Velmora"));
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setWindowIcon(AppIcon::icon());

    mainWindow_->setObjectName(QStringLiteral("mainWindow"));
    mainWindow_->resize(mainWindowDefaultSize);
    const bool restoredFrame = restoreWindowState();
    commands_ = new AppCommands(*model_, *mainWindow_->menuBar(), mainWindow_.get());
    addSettingsAndQuitItems();
    new AccentTint(*mainWindow_);
    new AccentTint(*settingsWindow_);

    mainWindow_->show();
    // Its frame is known only now.
    if (restoredFrame) {
        keepOnScreen(*mainWindow_);
    }
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

// The windows go before the model they show.
VelmoraApp::~VelmoraApp() {
    saveWindowState();
    settingsWindow_.reset();
    mainWindow_.reset();
}

// The frame and the column widths of the last run, where there are any; true when a frame was
// restored.
bool VelmoraApp::restoreWindowState() {
    const auto state = WindowState::load(windowStateFile_);
    if (!state) {
        return false;
    }
    const bool restoredFrame =
        !state->frame.isEmpty() && mainWindow_->restoreGeometry(state->frame);
    if (restoredFrame) {
        keepOnScreen(*mainWindow_);
    }
    mainWindow_->setColumnWidths(state->sidebarWidth, state->inspectorWidth);
    lastInspectorWidth_ = state->inspectorWidth;
    return restoredFrame;
}

// A window state that cannot be written is not worth a message: the next start simply opens at
// the first sizes.
void VelmoraApp::saveWindowState() {
    WindowState state;
    state.frame = mainWindow_->saveGeometry();
    state.sidebarWidth = mainWindow_->sidebarWidth();
    state.inspectorWidth = mainWindow_->inspectorWidth();
    if (!state.inspectorWidth) {
        state.inspectorWidth = lastInspectorWidth_;
    }
    try {
        state.save(windowStateFile_);
    } catch (const std::exception&) {
    }
}

// A closed settings window opens centred over the main window.
void VelmoraApp::showSettings() {
    if (!settingsWindow_->isVisible()) {
        settingsWindow_->adjustSize();
        QRect frame(QPoint(), settingsWindow_->size());
        frame.moveCenter(mainWindow_->frameGeometry().center());
        settingsWindow_->move(frame.topLeft());
    }
    settingsWindow_->show();
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
}

// The platform's standard items for the settings window and for quitting; on a Mac Qt moves
// them into the application menu, elsewhere they end the File menu.
void VelmoraApp::addSettingsAndQuitItems() {
    QMenu* file = commands_->fileMenu();
    file->addSeparator();
    QAction* settings = file->addAction(QStringLiteral("Se&ttings…"));
    settings->setShortcut(Shortcuts::settings());
    settings->setMenuRole(QAction::PreferencesRole);
    connect(settings, &QAction::triggered, this, &VelmoraApp::showSettings);
    file->addAction(quit_->action());
}

} // namespace velmora
