/*
 * Derives each style's font from the application font, using the style's size on a 13-point body
 * as a ratio. The font is read on every call, so fonts made earlier do not follow a later change.
 */
#include "Velmora/Theme/TextStyle.h"

#include <QGuiApplication>

namespace velmora {
namespace {

// The styles' sizes in points on a 13-point body, as the desktop platform lays them out.
double sizeOnThirteenPointBody(TextStyle style) {
    switch (style) {
    case TextStyle::body:
    case TextStyle::headline:
        return 13;
    case TextStyle::callout:
        return 12;
    case TextStyle::caption:
    case TextStyle::caption2:
        return 10;
    }
    return 13;
}

QFont scaled(QFont font, double factor) {
    // A font sized in pixels reports a point size of -1. An 11-point font scaled for a caption
    // becomes 11 * 10 / 13, about 8.5 points.
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else {
        font.setPixelSize(qMax(1, qRound(font.pixelSize() * factor)));
    }
    return font;
}

} // namespace

QFont textFont(TextStyle style) {
    QFont result = scaled(QGuiApplication::font(), sizeOnThirteenPointBody(style) / 13.0);
    if (style == TextStyle::headline) {
        result.setWeight(QFont::Bold);
    }
    return result;
}

QFont textFont(TextStyle style, QFont::Weight weight) {
    QFont result = textFont(style);
    // Replaces the style's own weight, including the headline's bold.
    result.setWeight(weight);
    return result;
}

} // namespace velmora
