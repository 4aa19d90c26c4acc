/*
 * Clicks the focused button when Return or Enter is pressed, using an event filter on the
 * application object. The filter runs before the receiver sees the event: true ends the handling
 * there, false lets Qt go on as usual.
 */
#include "Velmora/Components/ReturnPressesButton.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace velmora {
namespace {

bool isReturn(const QKeyEvent& key) {
    // Enter on the number pad carries KeypadModifier, which must not count as a held modifier key.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    // Without the auto-repeat test, holding the key down would click again and again.
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           modifiers == Qt::NoModifier && !key.isAutoRepeat();
}

// A dialog's push buttons answer Return themselves; a check box or radio button is toggled by
// Space only.
bool keepsQtHandling(const QAbstractButton& button) {
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        return push->autoDefault() || push->isDefault();
    }
    return qobject_cast<const QCheckBox*>(&button) != nullptr ||
           qobject_cast<const QRadioButton*>(&button) != nullptr;
}

} // namespace

ReturnPressesButton::ReturnPressesButton(QObject& owner) : QObject(&owner) {
    // The application object must already exist here.
    QCoreApplication::instance()->installEventFilter(this);
}

bool ReturnPressesButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button == nullptr || !button->hasFocus() || !button->isEnabled() ||
        !isReturn(*static_cast<QKeyEvent*>(event)) || keepsQtHandling(*button)) {
        return false;
    }
    // A slot may delete the button during the click, so it is not used afterwards.
    button->click();
    return true;
}

} // namespace velmora
