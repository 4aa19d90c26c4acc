/*
 * Scales the body font by the wanted size over 13, so 52 points gives four times the body size.
 */
#include "Velmora/Components/DisplayFont.h"

#include "Velmora/Theme/TextStyle.h"

namespace velmora {

QFont displayFont(double points, QFont::Weight weight) {
    constexpr double bodyPoints = 13;
    QFont font = textFont(TextStyle::body, weight);
    // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead and
    // kept at 1 or more.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * points / bodyPoints);
    } else {
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * points / bodyPoints)));
    }
    return font;
}

} // namespace velmora
