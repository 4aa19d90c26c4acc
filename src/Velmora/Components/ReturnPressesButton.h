#pragma once

#include <QObject>

namespace velmora {

// Return and Enter press the focused push or tool button, as Space does, within the windows of
// the process. Qt leaves them to a dialog's default button, so outside dialogs they did nothing;
// a dialog's own buttons and the check boxes keep Qt's handling.
class ReturnPressesButton : public QObject {
public:
    // Watches the key presses of the application while `owner` lives.
    explicit ReturnPressesButton(QObject& owner);

    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace velmora
