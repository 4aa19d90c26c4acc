#pragma once

#include "Velmora/Theme/AdaptiveColor.h"

#include <QColor>

class QPalette;
class QWidget;

namespace velmora {

// The application's shared colours. Each is made once on first use and kept for the life of
// the process; the adaptive ones are resolved against the palette of the widget that draws.
class Theme {
public:
    Theme() = delete;

    // Fixed sRGB colours, the same in light and dark appearance.
    static const QColor& navy();
    static const QColor& lakeBlue();
    static const QColor& waveBlue();
    static const QColor& waveCyan();

    static const AdaptiveColor& accent();
    static const AdaptiveColor& aging();
    static const AdaptiveColor& stale();
    static const AdaptiveColor& fresh();
    static const AdaptiveColor& personal();
    static const AdaptiveColor& card();

    // The palette's text colour at opacity 0.08: the outline of cards and other thin strokes.
    static QColor hairline(const QPalette& palette);
    // The secondary label colour of labels and captions: the text colour at half opacity.
    static QColor secondaryLabel(const QPalette& palette);
    // White or black, whichever reads better on the accent of the palette's appearance: the
    // light accent of the dark appearance needs dark text.
    static QColor textOnAccent(const QPalette& palette);

    static AdaptiveColor adaptive(QString name, RGBColor light, RGBColor dark);

    // Sets the colour a label or other text widget draws its text in.
    static void setTextColor(QWidget& widget, const QColor& color);
};

} // namespace velmora
