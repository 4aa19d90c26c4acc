/*
 * Chooses the focus ring's colour and strokes it, restoring the painter's state afterwards.
 */
#include "Velmora/Theme/FocusRing.h"

#include "Velmora/Theme/Theme.h"

#include <QPainter>
#include <QPen>

namespace velmora {

QColor focusRingColor(const QPalette& palette, bool onSelection) {
    return onSelection ? Theme::textOnAccent(palette) : Theme::accent().resolved(palette);
}

void paintFocusRing(QPainter& painter, const QRectF& area, const QColor& color, qreal radius) {
    constexpr qreal width = 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving the path in by 1 puts the line's outer edge on the
    // edge of `area`.
    const qreal inset = width / 2;
    painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

} // namespace velmora
