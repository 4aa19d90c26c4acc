#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace velmora {

// A marker drawn once into an image, so that painting the map only copies it. `anchor` is the
// point of the image (in device-independent points) that sits on the marker's coordinate;
// `balloon` is the clickable part, relative to the anchor.
struct MarkerSprite {
    QImage image;
    QPointF anchor;
    QRectF balloon;

    // A balloon in `tint` with `glyph` inside and the always shown `name` under its point.
    static MarkerSprite locationPin(const QString& name, const QString& glyph, const QColor& tint,
                                    qreal devicePixelRatio);
    // A smaller balloon holding the snowflake or the speech-bubble symbol.
    static MarkerSprite stormReport(bool isSnow, qreal devicePixelRatio);
    static const QColor& reportTint();
};

} // namespace velmora
