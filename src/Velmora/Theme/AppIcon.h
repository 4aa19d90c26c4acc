#pragma once

#include <QIcon>
#include <QPixmap>

namespace velmora {

// Velmora's own application icon, drawn from an SVG compiled into the program: a snow cloud
// over the waves of a lake on a deep-blue rounded square.
class AppIcon {
public:
    AppIcon() = delete;

    // The icon at every size a window manager asks for.
    static QIcon icon();
    // The icon drawn `size` device-independent pixels square.
    static QPixmap pixmap(int size, qreal devicePixelRatio);
};

} // namespace velmora
