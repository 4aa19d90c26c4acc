/*
 * Paints the cells of the comparison table. The style first draws the background and selection
 * without text, then the column decides which painter fills the padded area: two lines for a
 * place, an arrow for wind, a dot for an alert, the model's snow cell for snowfall, or plain text.
 * Display text comes from the index, while the details behind it come from the model's row. Text
 * colours depend on the selection, so they are worked out from the option at each painting.
 */
#include "Velmora/Pages/LakeEffect/CompareCellDelegate.h"

#include "Velmora/Pages/LakeEffect/CompareTableModel.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Analysis/Angle.h"
#include "ZodezudArir/Models/HazardStyle.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace velmora {
namespace {

constexpr int arrowSize = 11;
constexpr int dotSize = 8;
constexpr int gap = 4;

using Column = CompareTableModel::Column;

bool isSelected(const QStyleOptionViewItem& option) {
    return option.state.testFlag(QStyle::State_Selected);
}

QColor primaryText(const QStyleOptionViewItem& option) {
    return option.palette.color(isSelected(option) ? QPalette::HighlightedText : QPalette::Text);
}

// Half-transparent primary text, so it follows the selection and stays legible on the highlight.
QColor secondaryText(const QStyleOptionViewItem& option) {
    QColor color = primaryText(option);
    color.setAlphaF(0.5f);
    return color;
}

QColor toColor(const RGBColor& rgb) {
    return QColor::fromRgbF(static_cast<float>(rgb.red), static_cast<float>(rgb.green),
                            static_cast<float>(rgb.blue));
}

// One line, cut with an ellipsis when it does not fit.
void drawLine(QPainter& painter, const QRect& area, const QString& text, int alignment) {
    // In a column narrower than its padding the width turns negative, hence the lower bound of
    // zero.
    const QString shown =
        painter.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, area.width()));
    painter.drawText(area, alignment | Qt::AlignVCenter, shown);
}

} // namespace

CompareCellDelegate::CompareCellDelegate(const CompareTableModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

void CompareCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // initStyleOption fills in the display text; left in place, the style would draw it underneath
    // the text painted below.
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    // The index's row is used directly in model_, so the view must show that model itself and not
    // a sorting or filtering proxy with its own row numbers.
    const CompareRow& row = model_.row(index.row());
    const auto column = static_cast<Column>(index.column());
    const QString text = index.data(Qt::DisplayRole).toString();
    const QRect area = option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
    // The painter is shared with the view's other cells, so font, pen and transform changes must
    // not outlive this one.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(primaryText(option));
    switch (column) {
    case Column::place:
        paintPlace(*painter, option, area, row);
        break;
    case Column::wind:
        paintWind(*painter, option, area, row, text);
        break;
    case Column::snow24:
    case Column::snow24to48:
        model_.snowCell(row, column).paint(*painter, area, primaryText(option));
        break;
    case Column::alert:
        paintAlert(*painter, option, area, row, text);
        break;
    case Column::gust:
    case Column::temperature:
        drawLine(*painter, area, text, Qt::AlignLeft);
        break;
    }
    painter->restore();
}

// The name over the area; a saved place's name is semibold behind a star.
void CompareCellDelegate::paintPlace(QPainter& painter, const QStyleOptionViewItem& option,
                                     const QRect& area, const CompareRow& row) const {
    const QFont nameFont = textFont(TextStyle::body, row.isSaved ? QFont::DemiBold : QFont::Normal);
    const QFont areaFont = textFont(TextStyle::caption);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int areaHeight = QFontMetrics(areaFont).height();
    // Both lines and the 1 px between them are centred as one block: with heights of 17 and 13 the
    // block is 31 px and starts 15 px above the centre.
    const int top = area.center().y() - (nameHeight + 1 + areaHeight) / 2;
    QRect nameArea(area.left(), top, area.width(), nameHeight);
    if (row.isSaved) {
        const int starSize = QFontMetrics(textFont(TextStyle::caption2)).ascent();
        const QPixmap star =
            Icons::tinted("star.fill", starSize, Theme::accent().resolved(option.palette),
                          painter.device()->devicePixelRatioF());
        painter.drawPixmap(QPointF(nameArea.left(), nameArea.center().y() - starSize / 2.0), star);
        // setLeft keeps the right edge, so the name loses the star's width and is cut earlier
        // instead of running into the next column.
        nameArea.setLeft(nameArea.left() + starSize + gap);
    }
    painter.setFont(nameFont);
    drawLine(painter, nameArea, QString::fromStdString(row.name), Qt::AlignLeft);
    painter.setFont(areaFont);
    painter.setPen(secondaryText(option));
    drawLine(painter, QRect(area.left(), top + nameHeight + 1, area.width(), areaHeight),
             QString::fromStdString(row.area), Qt::AlignLeft);
}

// The arrow shows only with an observation; it takes its dotted form without a direction.
void CompareCellDelegate::paintWind(QPainter& painter, const QStyleOptionViewItem& option,
                                    const QRect& area, const CompareRow& row,
                                    const QString& text) const {
    QRect textArea = area;
    if (row.observation) {
        const auto& direction = row.observation->windDirectionDegrees;
        const QPixmap glyph = Icons::tinted(direction ? "location.north.fill" : "circle.dotted",
                                            arrowSize, Theme::accent().resolved(option.palette),
                                            painter.device()->devicePixelRatioF());
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The origin moves to the middle of the arrow, 7.5 px from the left, so that the rotation
        // turns the glyph in place; it is then drawn from minus half its size.
        painter.translate(area.left() + (arrowSize + 4) / 2.0, area.center().y() + 0.5);
        if (direction) {
            // The glyph is turned to the opposite of the stored direction: 270 degrees gives 450,
            // a quarter turn clockwise.
            painter.rotate(Angle::normalized(*direction + 180));
        }
        painter.drawPixmap(QPointF(-arrowSize / 2.0, -arrowSize / 2.0), glyph);
        painter.restore();
        // Without an observation this is skipped and the text starts at the cell's left edge.
        textArea.setLeft(area.left() + arrowWidth);
    }
    drawLine(painter, textArea, text, Qt::AlignLeft);
}

// The alert's hazard colour in a ringed dot before its event; a failure in the stale colour.
void CompareCellDelegate::paintAlert(QPainter& painter, const QStyleOptionViewItem& option,
                                     const QRect& area, const CompareRow& row,
                                     const QString& text) const {
    // An alert takes precedence: when the row carries an error as well, the dot and event are
    // still what is drawn.
    if (row.alert) {
        const QRectF dot(area.left(), area.center().y() - dotSize / 2.0 + 0.5, dotSize, dotSize);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toColor(HazardStyle::forEvent(row.alert->event).rgb()));
        painter.drawEllipse(dot);
        QColor ring = option.palette.color(QPalette::Text);
        ring.setAlphaF(0.3f);
        painter.setPen(QPen(ring, 0.5));
        painter.setBrush(Qt::NoBrush);
        // The ring is inset by half its 0.5 px pen, so its outer edge meets the edge of the dot
        // instead of reaching past it.
        painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));
        painter.restore();
        // The text begins 12 px in, after the 8 px dot and the 4 px gap.
        drawLine(painter, area.adjusted(dotSize + gap, 0, 0, 0), text, Qt::AlignLeft);
        return;
    }
    if (row.error) {
        painter.setPen(Theme::stale().resolved(option.palette));
    } else {
        // With neither alert nor error, the model's text is dimmed so that rows with an alert
        // stand out.
        painter.setPen(secondaryText(option));
    }
    drawLine(painter, area, text, Qt::AlignLeft);
}

QSize CompareCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The same two line heights and 1 px gap that paintPlace uses; change them together or the
    // place's lines no longer fit the row.
    const int placeHeight = QFontMetrics(textFont(TextStyle::body)).height() + 1 +
                            QFontMetrics(textFont(TextStyle::caption)).height();
    // The minimum applies to every column, not just the place, while the width stays the one the
    // base class worked out.
    size.setHeight(std::max(size.height(), placeHeight + 2 * cellPadding));
    return size;
}

} // namespace velmora
