#pragma once

namespace velmora {

// Names the application to Qt and the desktop, once, before the QApplication is made: the
// desktop entry's id becomes the X11 window class (Qt takes it from the application name) and the
// Wayland app id (from the desktop file name), so launchers and taskbars tie the windows to the
// entry and its icon. The name users read stays "Velmora", the display name.
class ApplicationIdentity {
public:
    ApplicationIdentity() = delete;

    static void apply();
};

} // namespace velmora
