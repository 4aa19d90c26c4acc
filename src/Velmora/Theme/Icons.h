#pragma once

#include <QIcon>
#include <QPixmap>
#include <string_view>

class QColor;

namespace velmora {

// The one table from the symbol names the views use (such as "exclamationmark.triangle") to
// freedesktop theme icons, so each icon is chosen in one place. Where the desktop's theme lacks
// any of them (offscreen, bare window managers reporting "hicolor") "Adwaita" is used.
class Icons {
public:
    Icons() = delete;

    // The theme icon of a symbol; a null icon for a name the table does not hold.
    static QIcon icon(std::string_view symbol);
    // The symbol drawn in one colour, `size` device-independent pixels square.
    static QPixmap tinted(std::string_view symbol, int size, const QColor& color,
                          qreal devicePixelRatio);
};

} // namespace velmora
