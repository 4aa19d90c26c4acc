/*
 * Paints a line one pixel high that takes whatever width the layout gives it and never grows in
 * height.
 */
#include "Velmora/Components/Divider.h"

#include "Velmora/Theme/Theme.h"

#include <QPainter>

namespace velmora {

Divider::Divider(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("divider"));
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::hairline(palette()));
}

} // namespace velmora
