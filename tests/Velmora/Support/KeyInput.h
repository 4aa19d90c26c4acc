#pragma once

#include "Velmora/Support/QtTestApplication.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

// Qt's own entry for key input from the windowing system, the one its test library uses; it
// tries shortcuts first, as a real key press does. Not declared in Qt's public headers.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers modifiers, const QString& text = {},
                                    bool autorepeat = false, ushort count = 1);

namespace velmora::test {

// Shows the widget's window and makes it the active one, so its shortcuts are live.
inline void activate(QWidget& widget) {
    QWidget& window = *widget.window();
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    drainEvents();
}

// Presses and releases a key in the widget's window as the windowing system delivers it.
inline void pressKey(QWidget& widget, Qt::Key key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWindow* handle = widget.window()->windowHandle();
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, modifiers);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, modifiers);
    drainEvents();
}

} // namespace velmora::test
