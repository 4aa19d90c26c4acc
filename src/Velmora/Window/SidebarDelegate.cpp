/*
 * Draws and measures the sidebar's rows according to the kind each index carries. paint() draws
 * the content and then the focus ring over it; paintContent() hands each kind to its own painter,
 * and sizeHint() sets the heights those painters count on, so the two must change together. Page
 * rows are left mostly to the widget's style, while place rows take only their background from it
 * and lay out the texts by hand. Nothing is stored between calls: even the spinner's angle comes
 * from the clock, so it turns only as often as the row is repainted.
 */
#include "Velmora/Window/SidebarDelegate.h"

#include "Velmora/Components/DisplayFont.h"
#include "Velmora/Theme/FocusRing.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Window/SidebarItemModel.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

namespace velmora {
namespace {

constexpr int sideMargin = 8;
constexpr int spacing = 8;
constexpr int minimumSpacer = 4;
constexpr int verticalPadding = 2;
constexpr int statusSpacing = 4;
constexpr qreal dotSize = 7;
constexpr int spinnerSize = 14;

// An index without the role gives 0, which is then taken as a row kind like any other number.
SidebarItemModel::RowKind kindOf(const QModelIndex& index) {
    return static_cast<SidebarItemModel::RowKind>(
        index.data(SidebarItemModel::RowKindRole).toInt());
}

QFont temperatureFont() {
    return displayFont(17, QFont::Medium);
}

QColor withOpacity(QColor color, qreal opacity) {
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

bool isSelected(const QStyleOptionViewItem& option) {
    return (option.state & QStyle::State_Selected) != 0;
}

// On the selection every text and symbol of a row takes the highlighted-text colour, so that
// nothing dark or red stands on the accent.
QColor textColor(const QStyleOptionViewItem& option, QPalette::ColorRole unselected) {
    return option.palette.color(isSelected(option) ? QPalette::HighlightedText : unselected);
}

// The symbol drawn over in one colour, keeping its shape.
QIcon tintedIcon(const QIcon& icon, const QSize& size, const QColor& color, qreal pixelRatio) {
    QPixmap pixmap = icon.pixmap(size, pixelRatio);
    if (pixmap.isNull()) {
        return icon;
    }
    QPainter painter(&pixmap);
    // SourceIn takes the colour from the fill and multiplies its alpha by that of the pixmap, so
    // transparent pixels stay transparent and soft edges stay soft.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    QIcon tinted;
    tinted.addPixmap(pixmap, QIcon::Normal);
    // A selected row asks for this mode. Without an entry for it Qt would derive one from the
    // normal pixmap and tint it once more.
    tinted.addPixmap(pixmap, QIcon::Selected);
    return tinted;
}

} // namespace

void SidebarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    paintContent(painter, option, index);
    // The keyboard's row is always visible: a ring in the highlight, or in the highlighted-text
    // colour on the selection.
    if ((option.state & QStyle::State_HasFocus) != 0) {
        const QColor ring = option.palette.color(isSelected(option) ? QPalette::HighlightedText
                                                                    : QPalette::Highlight);
        // The inset of half a pixel keeps the ring's path inside the row and on pixel centres.
        paintFocusRing(*painter, QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5), ring, 4);
    }
}

void SidebarDelegate::paintContent(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    switch (kindOf(index)) {
    case SidebarItemModel::RowKind::heading:
        paintHeading(painter, option, index);
        return;
    case SidebarItemModel::RowKind::page:
        paintPage(painter, option, index);
        // Comes second, or the row's background would cover the badge.
        paintBadge(painter, option, index.data(SidebarItemModel::BadgeRole).toInt());
        return;
    case SidebarItemModel::RowKind::place:
        paintPlace(painter, option, index);
        return;
    case SidebarItemModel::RowKind::addPlace:
        // The row's button is a widget of its own.
        return;
    }
}

QSize SidebarDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // Only heights are decided here; the widths are left at 0.
    const int bodyHeight = QFontMetrics(option.font).height();
    const int captionHeight = QFontMetrics(textFont(TextStyle::caption)).height();
    switch (kindOf(index)) {
    case SidebarItemModel::RowKind::heading:
        return {0, std::max(captionHeight + 12, 26)};
    case SidebarItemModel::RowKind::page:
        return {0, std::max(QStyledItemDelegate::sizeHint(option, index).height(), 26)};
    case SidebarItemModel::RowKind::place: {
        // The caption counts even when the row has no status, so the height does not depend on it.
        // The 2 * verticalPadding + 6 = 10 added below is what paintPlace() takes off again, 5
        // above and 5 below. With a body of 17, a caption of 14 and a temperature of 22 the row
        // gets max(33, 22) + 10 = 43.
        const int texts = bodyHeight + 2 + captionHeight;
        const int trailing = QFontMetrics(temperatureFont()).height();
        return {0, std::max(texts, trailing) + 2 * verticalPadding + 6};
    }
    case SidebarItemModel::RowKind::addPlace:
        return {0, std::max(bodyHeight + 12, 28)};
    }
    return {};
}

void SidebarDelegate::paintHeading(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The view uses the same painter for the next rows, so the font and pen must be put back.
    painter->save();
    painter->setFont(textFont(TextStyle::caption, QFont::DemiBold));
    // A heading is not enabled (so the keys pass over it) but reads like an enabled one.
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(QPalette::Active);
    painter->setPen(Theme::secondaryLabel(palette));
    painter->drawText(option.rect.adjusted(sideMargin, 0, -sideMargin, -3),
                      Qt::AlignLeft | Qt::AlignBottom, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

void SidebarDelegate::paintPage(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem item(option);
    // Fills the copy with the index's text and icon, which `option` does not carry yet.
    initStyleOption(&item, index);
    if (isSelected(option)) {
        // At the device's own pixel ratio the tinted symbol stays sharp on dense screens; without
        // a device 1 is used.
        const qreal pixelRatio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
        item.icon = tintedIcon(item.icon, item.decorationSize,
                               option.palette.color(QPalette::HighlightedText), pixelRatio);
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
}

void SidebarDelegate::paintBadge(QPainter* painter, const QStyleOptionViewItem& option,
                                 int count) const {
    // An index without a badge count also ends here, as its missing value reads as 0.
    if (count <= 0) {
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QFont font = textFont(TextStyle::caption, QFont::DemiBold);
    const QFontMetrics metrics(font);
    const QString text = QString::number(count);
    const int height = metrics.height() + 2;
    // Never narrower than it is high. With a text height of 14 the badge is 16 high: a digit 6
    // wide gives max(16, 16) = 16, a circle, and three such digits give 28, a capsule.
    const int width = std::max(height, metrics.horizontalAdvance(text) + 10);
    const QRect badge(option.rect.right() - sideMargin - width,
                      option.rect.center().y() - height / 2, width, height);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(badge), height / 2.0, height / 2.0);
    // On the selection the badge turns over: a solid capsule of the highlighted-text colour with
    // the count in the accent, as readable as any text on the selection.
    const bool selected = isSelected(option);
    const QColor ink = selected ? option.palette.color(QPalette::Highlight)
                                : option.palette.color(QPalette::WindowText);
    painter->fillPath(capsule, selected ? option.palette.color(QPalette::HighlightedText)
                                        : withOpacity(ink, 0.12));
    painter->setFont(font);
    painter->setPen(ink);
    painter->drawText(badge, Qt::AlignCenter, text);
    painter->restore();
}

void SidebarDelegate::paintPlace(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    QStyleOptionViewItem background(option);
    initStyleOption(&background, index);
    // With its text left in, the style would draw it beneath the name and status laid out below.
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    // If the role holds no LocationRow, this gives a default-constructed one.
    const auto row = index.data(SidebarItemModel::LocationRowRole).value<LocationRow>();
    const bool selected = isSelected(option);
    const QColor primary = textColor(option, QPalette::Text);
    const QColor secondary =
        selected ? withOpacity(primary, 0.85) : Theme::secondaryLabel(option.palette);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect area =
        option.rect.adjusted(sideMargin, verticalPadding + 3, -sideMargin, -verticalPadding - 3);
    const QFontMetrics temperatureMetrics(temperatureFont());
    const int trailingWidth =
        row.showsSpinner
            ? spinnerSize
            : temperatureMetrics.horizontalAdvance(QString::fromStdString(row.temperature));
    // QRect::right() is the last pixel inside, hence the + 1: with a right edge of 191 and a width
    // of 30 the area starts at 162 and ends at 191.
    const QRect trailing(area.right() - trailingWidth + 1, area.top(), trailingWidth,
                         area.height());
    // Changes the painter's pen and its font or brush, so the name sets its own font and pen
    // afterwards.
    paintTrailing(painter, trailing, row, primary, secondary);

    // The temperature or spinner keeps its full width and the texts are elided: an area 224 wide
    // with 30 at the end leaves 224 - 30 - 8 - 4 = 182. In a very narrow row the result stops at
    // 0.
    const int textWidth = std::max(0, area.width() - trailingWidth - spacing - minimumSpacer);
    const QFontMetrics nameMetrics(option.font);
    const QFont caption = textFont(TextStyle::caption);
    const QFontMetrics captionMetrics(caption);
    // Without a status only the name and the gap count, which brings the name close to the middle
    // of the row.
    const int textsHeight = nameMetrics.height() + 2 +
                            (row.status == LocationRow::Status::none ? 0 : captionMetrics.height());
    int y = area.top() + (area.height() - textsHeight) / 2;
    painter->setFont(option.font);
    painter->setPen(primary);
    painter->drawText(
        QRect(area.left(), y, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        nameMetrics.elidedText(QString::fromStdString(row.name), Qt::ElideRight, textWidth));
    y += nameMetrics.height() + 2;

    QRect status(area.left(), y, textWidth, captionMetrics.height());
    painter->setFont(caption);
    // The cases that have a status choose the pen for the text drawn after the switch.
    switch (row.status) {
    case LocationRow::Status::none:
        break;
    case LocationRow::Status::alert: {
        const QRectF dot(status.left(), status.center().y() - dotSize / 2 + 0.5, dotSize, dotSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(
            QColor::fromRgbF(row.alertColor.red, row.alertColor.green, row.alertColor.blue));
        painter->drawEllipse(dot);
        // The edge lies inside the dot.
        painter->setBrush(Qt::NoBrush);
        // The inset of 0.25 below is half the pen's width, so the outline ends exactly where the
        // dot does.
        painter->setPen(QPen(withOpacity(primary, 0.3), 0.5));
        painter->drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
        // Moves the left edge by 7 + 4 = 11 and narrows the rectangle as well, so the text is
        // elided to the width that remains.
        status.setLeft(status.left() + static_cast<int>(dotSize) + statusSpacing);
        painter->setPen(primary);
        break;
    }
    case LocationRow::Status::conditions:
        painter->setPen(secondary);
        break;
    case LocationRow::Status::failure:
        painter->setPen(selected ? primary : Theme::stale().resolved(option.palette));
        break;
    }
    painter->drawText(status, Qt::AlignLeft | Qt::AlignVCenter,
                      captionMetrics.elidedText(QString::fromStdString(row.statusText),
                                                Qt::ElideRight, status.width()));
    painter->restore();
}

void SidebarDelegate::paintTrailing(QPainter* painter, const QRect& area, const LocationRow& row,
                                    const QColor& primary, const QColor& secondary) const {
    if (row.showsSpinner) {
        constexpr int turnMs = 1000;
        // One turn takes a second. At 250 ms the start angle is -250 * 360 * 16 / 1000 = -1440
        // sixteenths, a quarter turn clockwise from the start.
        const qint64 phase = QDateTime::currentMSecsSinceEpoch() % turnMs;
        // One pixel less on each side leaves room for half of the 2-pixel pen, so the stroke fills
        // the 14 pixels without crossing them.
        const QRectF ring(area.left() + 1, area.center().y() - spinnerSize / 2.0 + 1,
                          spinnerSize - 2, spinnerSize - 2);
        painter->setPen(QPen(secondary, 2, Qt::SolidLine, Qt::RoundCap));
        painter->setBrush(Qt::NoBrush);
        // Qt counts sixteenths of a degree, anticlockwise: a three-quarter arc turning clockwise.
        painter->drawArc(ring, static_cast<int>(-phase * 360 * 16 / turnMs), 270 * 16);
        return;
    }
    painter->setFont(temperatureFont());
    // An out-of-date temperature is still shown, but in the quieter colour.
    painter->setPen(row.isStale ? secondary : primary);
    painter->drawText(area, Qt::AlignRight | Qt::AlignVCenter,
                      QString::fromStdString(row.temperature));
}

} // namespace velmora
