/*
 * Keeps one piece of state, the optional wind direction, and turns it into both a picture and a
 * spoken description. The setter stores it, rewrites the accessible description and schedules a
 * repaint. Painting goes from back to front: ring, letters, lake axes, then the arrow when there
 * is a direction. The positions come from radius() and point(), which work from the current widget
 * size at each call, so nothing has to be recomputed on resize.
 */
#include "Velmora/Pages/LakeEffect/LakeCompass.h"

#include "Velmora/Components/NumberText.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Analysis/Angle.h"
#include "ZodezudArir/Models/LakeAxis.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velmora {
namespace {

constexpr double ringInset = 10;
constexpr double axisReach = 0.85;
constexpr double upwindReach = 0.9;
constexpr double downwindReach = 0.55;
constexpr double headLength = 12;
constexpr double headSpread = 0.45; // radians either side of the downwind direction

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

QColor withOpacity(QColor color, double opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QPen roundPen(const QColor& color, double width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

} // namespace

LakeCompass::LakeCompass(QWidget* parent) : QWidget(parent) {
    setAccessibleName(tr("Compass"));
    // Going through the setter gives the description its "no direction" text from the start.
    setWindFrom(std::nullopt);
}

void LakeCompass::setWindFrom(std::optional<double> degrees) {
    windFrom_ = degrees;
    setAccessibleDescription(QString::fromStdString(spokenValue()));
    update();
}

// Half the shorter side less the inset, so the ring stays a circle in an oblong widget: 120 by 100
// gives 50 - 10 = 40. A side under 20 gives a negative radius.
double LakeCompass::radius() const {
    return std::min(width(), height()) / 2.0 - ringInset;
}

QPointF LakeCompass::point(double bearing, double distance) const {
    const double b = radians(bearing);
    // Sine goes with x and cosine is subtracted from y because bearings start at north and run
    // clockwise while widget y grows downward. In a 100 by 100 widget, bearing 90 at distance 40
    // gives (90, 50), due east.
    return {width() / 2.0 + distance * std::sin(b), height() / 2.0 - distance * std::cos(b)};
}

std::optional<QLineF> LakeCompass::shaft() const {
    if (!windFrom_) {
        return std::nullopt;
    }
    const double r = radius();
    // With a radius of 40 and wind from 270, the line starts 36 left of the centre and ends 22
    // right of it. Bearings past 360 need no wrapping, since sine and cosine repeat.
    return QLineF(point(*windFrom_, upwindReach * r), point(*windFrom_ + 180, downwindReach * r));
}

std::string LakeCompass::spokenValue() const {
    if (!windFrom_) {
        return "No wind direction reported";
    }
    // The cast drops any fraction rather than rounding it.
    const auto erieAxis = static_cast<std::int64_t>(alignedWindFromDegrees(LakeAxis::erie));
    return "Wind from the " + std::string(Angle::compassName(*windFrom_)) +
           ". Lake Erie's long axis lines up with a wind from about " + integerText(erieAxis) +
           " degrees.";
}

void LakeCompass::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = Theme::secondaryLabel(palette());
    painter.setPen(QPen(withOpacity(secondary, 0.4), 1));
    painter.setBrush(Qt::NoBrush);
    const double r = radius();
    painter.drawEllipse(QPointF(width() / 2.0, height() / 2.0), r, r);
    paintLetters(painter);
    paintAxes(painter);
    if (windFrom_) {
        paintArrow(painter, *windFrom_);
    }
}

void LakeCompass::paintLetters(QPainter& painter) const {
    painter.setFont(textFont(TextStyle::caption2, QFont::DemiBold));
    painter.setPen(Theme::secondaryLabel(palette()));
    const QFontMetricsF metrics(painter.font());
    const std::pair<double, QString> letters[] = {{0, QStringLiteral("N")},
                                                  {90, QStringLiteral("E")},
                                                  {180, QStringLiteral("S")},
                                                  {270, QStringLiteral("W")}};
    for (const auto& [bearing, letter] : letters) {
        QRectF box(QPointF(), QSizeF(metrics.horizontalAdvance(letter), metrics.height()));
        // Each letter is centred one unit outside the ring, so it straddles the line; the inset
        // leaves room for its outer half.
        box.moveCenter(point(bearing, radius() + 1));
        painter.drawText(box, Qt::AlignCenter, letter);
    }
}

// Lake Ontario goes on top of Lake Erie.
void LakeCompass::paintAxes(QPainter& painter) const {
    const std::pair<LakeAxis, QColor> axes[] = {
        {LakeAxis::erie, withOpacity(Theme::waveCyan(), 0.55)},
        {LakeAxis::ontario, withOpacity(Theme::lakeBlue(), 0.45)}};
    const double reach = axisReach * radius();
    for (const auto& [lake, color] : axes) {
        const double bearing = alignedWindFromDegrees(lake);
        painter.setPen(roundPen(color, 5));
        painter.drawLine(point(bearing, reach), point(bearing + 180, reach));
    }
}

// The head's two strokes open outward from the downwind end, beyond the shaft.
void LakeCompass::paintArrow(QPainter& painter, double from) const {
    painter.setPen(roundPen(Theme::accent().resolved(palette()), 3));
    // Dereferenced without a check, so this may run only while a direction is set; paintEvent
    // tests that first.
    const QLineF line = *shaft();
    painter.drawLine(line);
    const double downwind = radians(from + 180);
    for (const double side : {headSpread, -headSpread}) {
        // The strokes continue past the tip, 0.45 radians to either side of the direction of
        // travel, which makes a V open downwind.
        const double b = downwind + side;
        painter.drawLine(line.p2(),
                         line.p2() + QPointF(headLength * std::sin(b), -headLength * std::cos(b)));
    }
}

} // namespace velmora
