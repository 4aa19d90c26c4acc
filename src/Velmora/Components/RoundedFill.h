#pragma once

#include <QtGlobal>

class QColor;
class QPainter;
class QRectF;

namespace velmora {

// Fills `area` in `color` with corners of `radius`, antialiased (the hint stays on the painter).
void fillRoundedRect(QPainter& painter, const QRectF& area, qreal radius, const QColor& color);

} // namespace velmora
