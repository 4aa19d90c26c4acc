#include "Velmora/Components/HazardBar.h"

#include "Velmora/Components/RoundedFill.h"

#include <QPainter>
#include <QPainterPath>

namespace velmora {

HazardBar::HazardBar(int width, QWidget* parent) : QWidget(parent) {
    setFixedWidth(width);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

// Only the window colour is set, so the outline keeps following the inherited text colour.
void HazardBar::setColor(const QColor& color) {
    QPalette colored = palette();
    colored.setColor(QPalette::Window, color);
    setPalette(colored);
}

void HazardBar::paintEvent(QPaintEvent*) {
    const qreal radius = width() / 2.0;
    QPainter painter(this);
    fillRoundedRect(painter, QRectF(rect()), radius, palette().color(QPalette::Window));
    // A half-pixel line whose centre runs a quarter pixel in stays inside the bar.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), radius - 0.25,
                           radius - 0.25);
    QColor stroke = palette().color(QPalette::WindowText);
    stroke.setAlphaF(0.25);
    painter.strokePath(outline, QPen(stroke, 0.5));
}

} // namespace velmora
