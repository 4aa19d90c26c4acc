/*
 * Shows a wind direction as a rotated arrow, or a dotted circle when there is none. setContent()
 * fixes the widget's size and accessible name from the content, and each paint takes the angle
 * from rotation(), whose empty result also selects the circle.
 */
#include "Velmora/Components/WindArrow.h"

#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/Angle.h"

#include <QPainter>
#include <utility>

namespace velmora {

WindArrow::WindArrow(QWidget* parent) : WindArrow(Content{}, parent) {}

WindArrow::WindArrow(Content content, QWidget* parent) : QWidget(parent) {
    setContent(std::move(content));
}

void WindArrow::setContent(Content content) {
    content_ = std::move(content);
    // The default glyph of 12 gives a widget of 16, which leaves 2 pixels on each side.
    setFixedSize(content_.size + 4, content_.size + 4);
    if (content_.fromDegrees) {
        setAccessibleName(tr("Wind from the %1")
                              .arg(QString::fromUtf8(Angle::compassName(*content_.fromDegrees))));
    } else {
        setAccessibleName(tr("Wind direction not reported"));
    }
    update();
}

std::optional<double> WindArrow::rotation() const {
    if (!content_.fromDegrees) {
        return std::nullopt;
    }
    // Wind from 270 degrees gives 450, normalized to 90: the arrow points east.
    return Angle::normalized(*content_.fromDegrees + 180);
}

void WindArrow::paintEvent(QPaintEvent*) {
    const std::optional<double> turn = rotation();
    const QPixmap glyph =
        Icons::tinted(turn ? "location.north.fill" : "circle.dotted", content_.size,
                      Theme::accent().resolved(palette()), devicePixelRatioF());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // With the origin moved to the centre, the rotation turns the glyph about its own middle.
    painter.translate(width() / 2.0, height() / 2.0);
    if (turn) {
        painter.rotate(*turn);
    }
    painter.drawPixmap(QPointF(-content_.size / 2.0, -content_.size / 2.0), glyph);
}

} // namespace velmora
