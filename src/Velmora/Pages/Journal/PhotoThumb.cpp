/*
 * Shows one thumbnail and decodes it only once it is painted. Painting starts a background task,
 * which posts its image to the main queue, where finishLoad stores it and asks for a repaint.
 * Hiding, leaving the view, a new file and destruction all cancel through cancelLoad. The
 * generation counter, touched only on the widget's side, decides whether an arriving result still
 * counts.
 */
#include "Velmora/Pages/Journal/PhotoThumb.h"

#include "Velmora/Components/RoundedFill.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/QtMainQueue.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <utility>

namespace velmora {
namespace {

constexpr int placeholderSize = 28;

} // namespace

PhotoThumb::PhotoThumb(std::optional<std::filesystem::path> url, Decoder decoder, QWidget* parent)
    : QWidget(parent), url_(std::move(url)), decoder_(std::move(decoder)),
      queue_(std::make_shared<QtMainQueue>(QCoreApplication::instance())) {
    setFixedHeight(height);
    setAccessibleName(QStringLiteral("Storm photo"));
}

PhotoThumb::~PhotoThumb() {
    cancelLoad();
}

void PhotoThumb::setUrl(std::optional<std::filesystem::path> url) {
    if (url == url_) {
        return;
    }
    cancelLoad();
    url_ = std::move(url);
    update();
}

void PhotoThumb::leaveView() {
    cancelLoad();
}

void PhotoThumb::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    cancelLoad();
}

void PhotoThumb::cancelLoad() {
    if (task_) {
        task_->cancel();
        task_.reset();
    }
    ++generation_;
}

void PhotoThumb::startLoad() {
    // The worker gets copies of all it needs and never touches the widget. The QPointer is tested
    // only in the posted closure and is null there once the widget is gone. The caller must have
    // made sure that url_ holds a file.
    const unsigned long generation = ++generation_;
    QPointer<PhotoThumb> thumb(this);
    task_ = BackgroundTask::start([decoder = decoder_, file = *url_, queue = queue_, thumb,
                                   generation](std::stop_token stop) {
        if (stop.stop_requested()) {
            return;
        }
        QImage image = decoder(file, stop);
        if (stop.stop_requested()) {
            return;
        }
        queue->post([thumb, generation, image = std::move(image)] {
            if (thumb) {
                thumb->finishLoad(generation, image);
            }
        });
    });
}

void PhotoThumb::finishLoad(unsigned long generation, const QImage& image) {
    // Cancelling raises the counter, so a result already posted at that moment is dropped here.
    if (generation != generation_) {
        return;
    }
    task_.reset();
    image_ = image;
    // Recorded for a null image too; otherwise each repaint would start a failed decode again.
    loadedUrl_ = url_;
    update();
    emit loadFinished();
}

void PhotoThumb::paintEvent(QPaintEvent* /*event*/) {
    // Painted means on screen: the first painting of a file starts its decode.
    if (url_ && url_ != loadedUrl_ && !task_) {
        startLoad();
    }
    QPainter painter(this);
    const QRectF area = rect();
    fillRoundedRect(painter, area, cornerRadius, Theme::card().resolved(palette()));
    if (image_.isNull()) {
        const qreal ratio = devicePixelRatioF();
        const QPixmap symbol =
            Icons::tinted("photo", placeholderSize, Theme::secondaryLabel(palette()), ratio);
        const QSizeF size = QSizeF(symbol.size()) / ratio;
        painter.drawPixmap(
            QPointF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2),
            symbol);
        return;
    }
    // Filling the cell keeps the aspect ratio: what sticks out is cut off at the rounded edge.
    QPainterPath clip;
    clip.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.setClipPath(clip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The larger of the two scales wins: a 360 × 270 image in a 126 × 100 cell becomes about 133 ×
    // 100, losing some 3.7 px on either side.
    const QSizeF filled = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(area.center().x() - filled.width() / 2,
                        area.center().y() - filled.height() / 2, filled.width(), filled.height());
    painter.drawImage(target, image_);
}

} // namespace velmora
