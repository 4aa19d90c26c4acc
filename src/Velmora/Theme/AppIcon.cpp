/*
 * Draws one SVG through a single shared renderer, either on demand through an icon engine or
 * straight into a pixmap.
 */
#include "Velmora/Theme/AppIcon.h"

#include "Velmora/Theme/AppIconSVG.h"

#include <QByteArray>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace velmora {
namespace {

QSvgRenderer& renderer() {
    // The bytes are used in place, not copied; the - 1 leaves out the terminating zero.
    static QSvgRenderer shared(QByteArray::fromRawData(appIconSVG, sizeof appIconSVG - 1));
    return shared;
}

QPixmap render(QSize pixels) {
    QPixmap result(pixels);
    // A new pixmap's pixels are uninitialised, so the parts the drawing leaves open must be
    // cleared first.
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer().render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return result;
}

// Renders the drawing afresh for every size, so no size is a scaled copy of another.
class AppIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        renderer().render(painter, rect);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override { return render(size); }
    QIconEngine* clone() const override { return new AppIconEngine; }
};

} // namespace

QIcon AppIcon::icon() {
    // The QIcon takes ownership of the engine.
    return QIcon(new AppIconEngine);
}

QPixmap AppIcon::pixmap(int size, qreal devicePixelRatio) {
    // Size 22 at ratio 1.5 gives 33 pixels, which the ratio set below makes count as 22 units
    // again.
    const int pixels = static_cast<int>(std::lround(size * devicePixelRatio));
    QPixmap result = render(QSize(pixels, pixels));
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

} // namespace velmora
