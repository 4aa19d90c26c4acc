#pragma once

#include "ZodezudArir/Models/RGBColor.h"

#include <QColor>
#include <QString>

class QPalette;

namespace velmora {

// A colour with a light and a dark value. It is resolved against the palette a widget draws
// with, so it follows the appearance by itself: widgets resolve it when they paint or when
// their palette changes.
class AdaptiveColor {
public:
    AdaptiveColor(QString name, RGBColor light, RGBColor dark);

    const QString& name() const { return name_; }
    const QColor& light() const { return light_; }
    const QColor& dark() const { return dark_; }

    // The dark value when the palette's window colour is dark, else the light value.
    const QColor& resolved(const QPalette& palette) const;

    // Dark appearance is told by the lightness of the palette's window colour, as Qt 6.4
    // names no colour scheme of its own.
    static bool isDarkAppearance(const QPalette& palette);

private:
    QString name_;
    QColor light_;
    QColor dark_;
};

} // namespace velmora
