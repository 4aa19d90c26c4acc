/*
 * Both values are turned into opaque colours once, at construction, so resolving only picks
 * between two stored colours.
 */
#include "Velmora/Theme/AdaptiveColor.h"

#include <QPalette>
#include <utility>

namespace velmora {
namespace {

QColor opaqueSRGB(const RGBColor& rgb) {
    return QColor::fromRgbF(rgb.red, rgb.green, rgb.blue);
}

} // namespace

AdaptiveColor::AdaptiveColor(QString name, RGBColor light, RGBColor dark)
    : name_(std::move(name)), light_(opaqueSRGB(light)), dark_(opaqueSRGB(dark)) {}

const QColor& AdaptiveColor::resolved(const QPalette& palette) const {
    return isDarkAppearance(palette) ? dark_ : light_;
}

bool AdaptiveColor::isDarkAppearance(const QPalette& palette) {
    // This is HSL lightness, and a window colour at exactly 0.5 counts as light.
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace velmora
