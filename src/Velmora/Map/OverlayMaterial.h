#pragma once

#include <QtGlobal>

class QPainter;
class QPalette;
class QRectF;

namespace velmora {

// The translucent background of the controls that float over the map: the window colour at 85 %
// opacity in a rounded rectangle, so the map stays faintly visible underneath, outlined inside
// its edge by a one-pixel hairline.
void paintOverlayMaterial(QPainter& painter, const QRectF& area, qreal radius,
                          const QPalette& palette);

} // namespace velmora
