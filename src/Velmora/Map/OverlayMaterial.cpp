/*
 * Fills and outlines a single rounded path with the caller's painter, whose pen, hints and other
 * state are the same afterwards as before.
 */
#include "Velmora/Map/OverlayMaterial.h"

#include "Velmora/Theme/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace velmora {

void paintOverlayMaterial(QPainter& painter, const QRectF& area, qreal radius,
                          const QPalette& palette) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette.color(QPalette::Window);
    fill.setAlphaF(0.85);
    // With a one-pixel pen centred on the path, half a pixel inwards keeps the outline within
    // `area`.
    const QRectF inside = area.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(inside, radius, radius);
    painter.fillPath(shape, fill);
    painter.setPen(QPen(Theme::hairline(palette), 1));
    painter.drawPath(shape);
    painter.restore();
}

} // namespace velmora
