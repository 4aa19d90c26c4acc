#pragma once

#include <QObject>

class QAction;

namespace velmora {

// The application's one Quit command: the File menu's item, whose key works in every window
// the application shows (the main window, its sheets and dialogs, the settings window), not only
// in the window of the menu bar. A quit ends the event loop at once without asking the windows,
// since a sheet that may not be dismissed (the welcome sheet) would refuse to close.
class QuitCommand : public QObject {
    Q_OBJECT
public:
    explicit QuitCommand(QObject* parent = nullptr);
    ~QuitCommand() override;

    QuitCommand(const QuitCommand&) = delete;
    QuitCommand& operator=(const QuitCommand&) = delete;

    // Titled "&Quit", with the platform's quit key; it belongs in a menu.
    QAction* action() const { return action_; }

protected:
    // Gives each window the key as it is shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* action_;
};

} // namespace velmora
