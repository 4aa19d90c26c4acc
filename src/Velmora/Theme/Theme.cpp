/*
 * Holds the shared colours as function-local statics and derives others from the palette passed
 * in. Derived colours are computed afresh on each call, so they follow a palette change only when
 * the caller asks again. The text colour for accent backgrounds is chosen by comparing contrast
 * ratios, not by a fixed rule per appearance.
 */
#include "Velmora/Theme/Theme.h"

#include <QPalette>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace velmora {
namespace {

QColor withOpacity(QColor color, double opacity) {
    // Replaces the alpha the colour had, rather than multiplying it.
    color.setAlphaF(opacity);
    return color;
}

// The relative luminance of the web's contrast rules.
double luminance(const QColor& color) {
    // Undoes the sRGB curve, which is a straight line near black and a power above it. The weights
    // below sum to 1, so black gives 0 and white gives 1; alpha plays no part.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

double contrastRatio(const QColor& first, const QColor& second) {
    const double a = luminance(first);
    const double b = luminance(second);
    // Putting the lighter colour on top makes the order of the arguments irrelevant. The result
    // runs from 1 for equal luminance to 1.05 / 0.05 = 21 for black and white.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace

const QColor& Theme::navy() {
    static const QColor color = QColor::fromRgbF(0, 0.141, 0.298);
    return color;
}

const QColor& Theme::lakeBlue() {
    static const QColor color = QColor::fromRgbF(0.004, 0.337, 0.612);
    return color;
}

const QColor& Theme::waveBlue() {
    static const QColor color = QColor::fromRgbF(0.004, 0.455, 0.741);
    return color;
}

const QColor& Theme::waveCyan() {
    static const QColor color = QColor::fromRgbF(0.157, 0.722, 0.933);
    return color;
}

const AdaptiveColor& Theme::accent() {
    // Initialised on the first call, so it does not depend on the order in which other files'
    // globals are set up.
    static const AdaptiveColor color =
        adaptive("VMAccent", {0.004, 0.40, 0.68}, {0.36, 0.78, 0.96});
    return color;
}

const AdaptiveColor& Theme::aging() {
    static const AdaptiveColor color = adaptive("VMAging", {0.58, 0.36, 0.0}, {1.0, 0.76, 0.32});
    return color;
}

const AdaptiveColor& Theme::stale() {
    static const AdaptiveColor color = adaptive("VMStale", {0.72, 0.18, 0.06}, {1.0, 0.52, 0.40});
    return color;
}

const AdaptiveColor& Theme::fresh() {
    static const AdaptiveColor color = adaptive("VMFresh", {0.05, 0.45, 0.42}, {0.42, 0.86, 0.78});
    return color;
}

const AdaptiveColor& Theme::personal() {
    static const AdaptiveColor color =
        adaptive("VMPersonal", {0.42, 0.22, 0.62}, {0.78, 0.66, 1.0});
    return color;
}

const AdaptiveColor& Theme::card() {
    static const AdaptiveColor color =
        adaptive("VMCard", {0.965, 0.975, 0.988}, {0.075, 0.11, 0.165});
    return color;
}

QColor Theme::hairline(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.08);
}

QColor Theme::secondaryLabel(const QPalette& palette) {
    return withOpacity(palette.color(QPalette::WindowText), 0.5);
}

QColor Theme::textOnAccent(const QPalette& palette) {
    const QColor accentColor = accent().resolved(palette);
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    // The light value of the accent has a luminance near 0.125: white reaches about 6.0 and black
    // 3.5, so white wins. The dark value is near 0.50: white reaches 1.9 and black 10.9, so black
    // wins. A tie goes to white.
    return contrastRatio(white, accentColor) >= contrastRatio(black, accentColor) ? white : black;
}

AdaptiveColor Theme::adaptive(QString name, RGBColor light, RGBColor dark) {
    return AdaptiveColor(std::move(name), light, dark);
}

void Theme::setTextColor(QWidget& widget, const QColor& color) {
    // A fresh palette sets only the text roles; every other role stays inherited. A label inside
    // a button inherits the button's background role and so draws in ButtonText.
    QPalette palette;
    // Without a colour group the colour is set for active, inactive and disabled alike, so
    // disabled text is not greyed.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    palette.setColor(QPalette::ButtonText, color);
    // This replaces any palette set on the widget before, not just its text roles.
    widget.setPalette(palette);
}

} // namespace velmora
