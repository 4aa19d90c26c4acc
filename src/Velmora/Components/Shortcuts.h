#pragma once

#include <QKeySequence>

namespace velmora::Shortcuts {

// The keyboard shortcuts of the menus, in one table so the toolbar's and the pages' help texts
// name the same keys. ⌘ is Ctrl (Qt shows it as Cmd on a Mac). Where the Mac's ⌥⌘ form is a
// desktop binding on Linux (Ctrl+Alt+arrows switch workspaces, Ctrl+Alt+Backspace ends the X
// session), Shift takes the place of Alt.
inline QKeySequence newLocation() {
    return QKeySequence(Qt::CTRL | Qt::Key_N);
}
inline QKeySequence newStormEntry() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N);
}
inline QKeySequence settings() {
    return QKeySequence(Qt::CTRL | Qt::Key_Comma);
}
// Ctrl+Q itself rather than the platform's standard quit key, which some platforms leave empty.
inline QKeySequence quit() {
    return QKeySequence(Qt::CTRL | Qt::Key_Q);
}
inline QKeySequence refreshNow() {
    return QKeySequence(Qt::CTRL | Qt::Key_R);
}
inline QKeySequence inspector() {
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I);
}
inline QKeySequence playback() {
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P);
}
inline QKeySequence previousFrame() {
    return QKeySequence(Qt::CTRL | Qt::Key_BracketLeft);
}
inline QKeySequence nextFrame() {
    return QKeySequence(Qt::CTRL | Qt::Key_BracketRight);
}
inline QKeySequence latestFrame() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_BracketRight);
}
// The map page's own keys: the layers button, and play or pause while the page has the focus.
inline QKeySequence mapLayers() {
    return QKeySequence(Qt::CTRL | Qt::Key_L);
}
inline QKeySequence mapPlayback() {
    return QKeySequence(Qt::Key_Space);
}
inline QKeySequence westernNewYork() {
    return QKeySequence(Qt::CTRL | Qt::Key_0);
}
inline QKeySequence showOnMap() {
    return QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M);
}
inline QKeySequence rename() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E);
}
inline QKeySequence moveUp() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up);
}
inline QKeySequence moveDown() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down);
}
inline QKeySequence remove() {
    return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backspace);
}

} // namespace velmora::Shortcuts
