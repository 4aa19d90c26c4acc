#pragma once

#include <QtGlobal>

class QColor;
class QPainter;
class QPalette;
class QRectF;

namespace velmora {

// The ring's colour: the accent, which reads on light and dark backgrounds alike; on a selection
// filled with the accent, the text colour that reads on it.
QColor focusRingColor(const QPalette& palette, bool onSelection = false);

// The ring a control that draws itself paints while it has the keyboard focus: a 2-point line just
// inside `area`.
void paintFocusRing(QPainter& painter, const QRectF& area, const QColor& color, qreal radius = 6);

} // namespace velmora
