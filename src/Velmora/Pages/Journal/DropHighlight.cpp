/*
 * Draws a rounded outline that leaves what lies under it visible and usable.
 */
#include "Velmora/Pages/Journal/DropHighlight.h"

#include "Velmora/Theme/Theme.h"

#include <QPainter>
#include <QPen>

namespace velmora {
namespace {

constexpr qreal inset = 4;
constexpr qreal lineWidth = 3;
constexpr qreal cornerRadius = 10;

} // namespace

DropHighlight::DropHighlight(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
}

void DropHighlight::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::accent().resolved(palette()), lineWidth));
    painter.setBrush(Qt::NoBrush);
    // Stroked inside its bounds: the pen's centre runs half a line in.
    const qreal half = lineWidth / 2;
    // On a widget 100 px wide the pen's centre runs from 5.5 to 94.5, so the line covers 4 to 7
    // and 93 to 96.
    painter.drawRoundedRect(
        QRectF(rect()).adjusted(inset + half, inset + half, -inset - half, -inset - half),
        cornerRadius, cornerRadius);
}

} // namespace velmora
