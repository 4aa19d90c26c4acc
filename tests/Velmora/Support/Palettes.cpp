/*
 * Builds both palettes through one helper that sets just the window and window text colours; other
 * roles keep what a default QPalette gives them.
 */
#include "Velmora/Support/Palettes.h"

namespace velmora::test {
namespace {

QPalette windowPalette(const QColor& window, const QColor& text) {
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

} // namespace

QPalette lightPalette() {
    return windowPalette(QColor(239, 239, 239), QColor(20, 20, 20));
}

QPalette darkPalette() {
    return windowPalette(QColor(30, 30, 30), QColor(235, 235, 235));
}

} // namespace velmora::test
