/*
 * Fills a rounded path without stroking it, so the painter's own pen and brush stay as they were.
 */
#include "Velmora/Components/RoundedFill.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

void fillRoundedRect(QPainter& painter, const QRectF& area, qreal radius, const QColor& color) {
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(area, radius, radius);
    painter.fillPath(shape, color);
}

} // namespace velmora
