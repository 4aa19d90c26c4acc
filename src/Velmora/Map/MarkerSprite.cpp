/*
 * Paints map markers into transparent images: a tinted balloon whose tip marks the place, with
 * text or a symbol inside and, for a location, the name below. A sprite carries its anchor, the
 * tip's position in the image, and a rectangle relative to it that covers the balloon but not the
 * name. The painter is moved to the anchor first, so the drawing helpers work with the tip at (0,
 * 0) and the balloon at negative y. Sizes are logical, and the device pixel ratio only adds
 * detail.
 */
#include "Velmora/Map/MarkerSprite.h"

#include "Velmora/Theme/Icons.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace velmora {

namespace {

constexpr qreal pinDiameter = 30;
constexpr qreal reportDiameter = 24;
constexpr qreal pointerLength = 8;
constexpr qreal labelGap = 2;

// A circle whose bottom narrows to a point at (0, 0).
QPainterPath makeBalloonPath(qreal diameter) {
    const qreal radius = diameter / 2;
    const QPointF centre(0, -pointerLength - radius);
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    QPainterPath pointer;
    // At 0.8 of the radius below the centre the circle reaches 0.6 of the radius to each side, so
    // corners at 0.55 lie inside it and the union leaves no gap.
    pointer.moveTo(-radius * 0.55, centre.y() + radius * 0.8);
    pointer.lineTo(0, 0);
    pointer.lineTo(radius * 0.55, centre.y() + radius * 0.8);
    pointer.closeSubpath();
    return path.united(pointer);
}

// Joining the two shapes is costly; every sprite of one size shares its outline.
const QPainterPath& balloonPath(qreal diameter) {
    static const QPainterPath pin = makeBalloonPath(pinDiameter);
    static const QPainterPath report = makeBalloonPath(reportDiameter);
    // Any diameter other than pinDiameter gets the report's outline, so a third size needs a path
    // of its own.
    return diameter == pinDiameter ? pin : report;
}

QImage blankImage(QSizeF size, qreal devicePixelRatio) {
    // Rounded up so that no edge is cut: a width of 34 at a ratio of 1.25 is 42.5 and becomes 43
    // pixels.
    QImage image(std::ceil(size.width() * devicePixelRatio),
                 std::ceil(size.height() * devicePixelRatio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    return image;
}

void drawBalloon(QPainter& painter, qreal diameter, const QColor& tint) {
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1.5));
    painter.setBrush(tint);
    painter.drawPath(balloonPath(diameter));
}

QFont markerFont(qreal pixelSize, int weight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

// The name in dark text on a light halo, readable over any base map. The halo is the text drawn
// at a ring of offsets around its place: a few glyph copies, where stroking the text's outline
// costs a path made and stroked afresh for every sprite. The copies go into a layer of their own
// so that their overlaps do not add up, and the layer is laid on at the halo's alpha.
void drawLabel(QPainter& painter, const QRectF& box, const QString& text, const QFont& font) {
    constexpr qreal haloRadius = 1.5;
    constexpr int haloSteps = 12;
    const QFontMetricsF metrics(font);
    // The copies reach one radius beyond the box; the second radius leaves room for glyph edges
    // that overhang it.
    const QRectF area =
        box.adjusted(-2 * haloRadius, -2 * haloRadius, 2 * haloRadius, 2 * haloRadius);
    const QPointF baseline(2 * haloRadius, 2 * haloRadius + metrics.ascent());
    QImage halo = blankImage(area.size(), painter.device()->devicePixelRatioF());
    {
        // The inner block ends this painter before the layer is drawn below.
        QPainter ring(&halo);
        ring.setRenderHints(painter.renderHints());
        ring.setFont(font);
        ring.setPen(Qt::white);
        for (int step = 0; step < haloSteps; ++step) {
            // Twelve steps are 30 degrees apart; step 3, at 90 degrees, puts a copy 1.5 straight
            // below.
            const qreal angle = 2 * std::numbers::pi * step / haloSteps;
            ring.drawText(baseline + haloRadius * QPointF(std::cos(angle), std::sin(angle)), text);
        }
    }
    // Saved and restored so that the halo's opacity does not reach the dark text.
    painter.save();
    painter.setOpacity(220 / 255.0);
    painter.drawImage(area.topLeft(), halo);
    painter.restore();
    painter.setFont(font);
    painter.setPen(QColor(20, 28, 38));
    painter.drawText(area.topLeft() + baseline, text);
}

} // namespace

MarkerSprite MarkerSprite::locationPin(const QString& name, const QString& glyph,
                                       const QColor& tint, qreal devicePixelRatio) {
    const QFont glyphFont = markerFont(11, QFont::Bold);
    const QFont nameFont = markerFont(12, QFont::DemiBold);
    const QFontMetricsF nameMetrics(nameFont);
    const qreal nameWidth = nameMetrics.horizontalAdvance(name);
    // A name 10 wide leaves the balloon to decide, giving 34, while one 60 wide gives 68. The 4 on
    // each side of the name holds the halo's layer, which extends 3 beyond it.
    const qreal width = std::max(pinDiameter + 4, nameWidth + 8);
    // The extra 2 leaves room at the top for the outer half of the outline's pen, 0.75.
    const qreal balloonHeight = pinDiameter + pointerLength + 2;
    const QSizeF size(width, balloonHeight + labelGap + nameMetrics.height() + 4);
    MarkerSprite sprite{blankImage(size, devicePixelRatio), QPointF(width / 2, balloonHeight),
                        QRectF(-pinDiameter / 2, -balloonHeight, pinDiameter, balloonHeight)};

    QPainter painter(&sprite.image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.translate(sprite.anchor);
    drawBalloon(painter, pinDiameter, tint);
    painter.setPen(Qt::white);
    painter.setFont(glyphFont);
    // The square around the circle alone, from y -38 to -8, so that the text is centred without
    // the pointer.
    const QRectF glyphBox(-pinDiameter / 2, -pointerLength - pinDiameter, pinDiameter, pinDiameter);
    painter.drawText(glyphBox, Qt::AlignCenter, glyph);
    drawLabel(painter, QRectF(-nameWidth / 2, labelGap, nameWidth, nameMetrics.height()), name,
              nameFont);
    return sprite;
}

MarkerSprite MarkerSprite::stormReport(bool isSnow, qreal devicePixelRatio) {
    const qreal height = reportDiameter + pointerLength + 2;
    const QSizeF size(reportDiameter + 4, height);
    MarkerSprite sprite{blankImage(size, devicePixelRatio), QPointF(size.width() / 2, height),
                        QRectF(-reportDiameter / 2, -height, reportDiameter, height)};

    QPainter painter(&sprite.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(sprite.anchor);
    drawBalloon(painter, reportDiameter, reportTint());
    constexpr int symbolSize = 14;
    const QPixmap symbol = Icons::tinted(isSnow ? "snowflake" : "exclamationmark.bubble",
                                         symbolSize, Qt::white, devicePixelRatio);
    // The circle's centre is at y -8 - 12 = -20; half the symbol's 14 above that puts its top at
    // -27.
    painter.drawPixmap(
        QPointF(-symbolSize / 2.0, -pointerLength - reportDiameter / 2 - symbolSize / 2.0), symbol);
    return sprite;
}

const QColor& MarkerSprite::reportTint() {
    static const QColor tint = QColor::fromRgbF(0.2f, 0.42f, 0.55f);
    return tint;
}

} // namespace velmora
