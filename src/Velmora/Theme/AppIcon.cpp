#include "Velmora/Theme/AppIcon.h"

#include <QByteArray>
#include <QIconEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace velmora {
namespace {

// Drawn for Velmora: the lake-blue square, a white cloud with falling flakes, two wave lines.
constexpr char appIconSVG[] = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#00244C"/>
      <stop offset="1" stop-color="#01569C"/>
    </linearGradient>
  </defs>
  <rect x="8" y="8" width="240" height="240" rx="54" fill="url(#sky)"/>
  <path d="M76 128 a30 30 0 0 1 6-59 a42 42 0 0 1 80-8 a34 34 0 0 1 20 67 z" fill="#FFFFFF"/>
  <g stroke="#FFFFFF" stroke-width="7" stroke-linecap="round">
    <path d="M96 146 v24 M85.6 152 l20.8 12 M85.6 164 l20.8 -12"/>
    <path d="M150 146 v24 M139.6 152 l20.8 12 M139.6 164 l20.8 -12"/>
  </g>
  <g fill="none" stroke-width="10" stroke-linecap="round">
    <path d="M40 196 q22 -16 44 0 t44 0 t44 0 t44 0" stroke="#28B8EE"/>
    <path d="M40 222 q22 -16 44 0 t44 0 t44 0 t44 0" stroke="#0174BD"/>
  </g>
</svg>)svg";

QSvgRenderer& renderer() {
    static QSvgRenderer shared(QByteArray::fromRawData(appIconSVG, sizeof appIconSVG - 1));
    return shared;
}

QPixmap render(QSize pixels) {
    QPixmap result(pixels);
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
    return QIcon(new AppIconEngine);
}

QPixmap AppIcon::pixmap(int size, qreal devicePixelRatio) {
    const int pixels = static_cast<int>(std::lround(size * devicePixelRatio));
    QPixmap result = render(QSize(pixels, pixels));
    result.setDevicePixelRatio(devicePixelRatio);
    return result;
}

} // namespace velmora
