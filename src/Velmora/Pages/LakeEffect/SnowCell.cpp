/*
 * Draws a forecast amount right-aligned in a text column, then a gradient bar on a faint track.
 * The column's width comes from the painter's own font, the track takes what is left of the cell,
 * and the fill covers the share worked out from the amount and the maximum.
 */
#include "Velmora/Pages/LakeEffect/SnowCell.h"

#include "Velmora/Theme/Theme.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace velmora {
namespace {

void fillCapsule(QPainter& painter, const QRectF& area, const QBrush& brush) {
    QPainterPath capsule;
    capsule.addRoundedRect(area, area.height() / 2, area.height() / 2);
    painter.fillPath(capsule, brush);
}

} // namespace

int SnowCell::textWidth(const WeatherFormatter& formatter, const QFontMetrics& metrics) {
    constexpr double widestAmount = 254; // 10.0 in, 25.4 cm
    return std::max(minimumTextWidth, metrics.horizontalAdvance(QString::fromStdString(
                                          formatter.snowfall(widestAmount))));
}

double SnowCell::fillFraction() const {
    return std::min(1.0, mm.value_or(0) / std::max(max, 1.0));
}

std::string SnowCell::accessibleLabel() const {
    return mm ? text() + " forecast" : "No forecast";
}

void SnowCell::paint(QPainter& painter, const QRect& area, const QColor& textColor) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(textColor);
    const QRect textArea(area.left(), area.top(), textWidth(formatter, painter.fontMetrics()),
                         area.height());
    painter.drawText(textArea, Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(text()));
    // QRect::right() is the last pixel inside, hence the 1: with left 0 and width 44 the bar
    // starts at 43 + 1 + 6 = 50.
    const qreal barLeft = textArea.right() + 1 + spacing;
    const QRectF track(barLeft, area.center().y() - barHeight / 2.0,
                       std::max<qreal>(0, area.right() - barLeft), barHeight);
    if (mm && track.width() > 0) {
        QColor trackColor = textColor;
        trackColor.setAlphaF(0.07f);
        fillCapsule(painter, track, trackColor);
        QRectF fill = track;
        fill.setWidth(track.width() * fillFraction());
        // The gradient spans the fill, not the track, so a short bar also runs through both
        // colors.
        QLinearGradient gradient(fill.topLeft(), fill.topRight());
        gradient.setColorAt(0, Theme::waveCyan());
        gradient.setColorAt(1, Theme::waveBlue());
        if (fill.width() > 0) {
            fillCapsule(painter, fill, gradient);
        }
    }
    painter.restore();
}

} // namespace velmora
