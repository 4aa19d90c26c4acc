/*
 * Draws journal rows straight from the JournalRow that the list model hands out, bypassing the
 * base delegate's text drawing. linesIn turns a row's rectangle into three text lines; paint draws
 * in them and helpEvent tests the pointer against them, so a tooltip matches what is on screen.
 * sizeHint adds up the same fonts, paddings and gaps, which means a change to the layout has to be
 * made in both places. No state is kept between calls: fonts and metrics are worked out anew.
 */
#include "Velmora/Pages/Journal/JournalRowDelegate.h"

#include "Velmora/Pages/Journal/JournalListModel.h"
#include "Velmora/Pages/Journal/JournalRow.h"
#include "Velmora/Theme/Icons.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

namespace velmora {
namespace {

constexpr int sideMargin = 6;
constexpr int verticalPadding = 3;
constexpr int lineSpacing = 3;
constexpr int detailSpacing = 8;
constexpr int symbolSpacing = 4;

QFont titleFont() {
    return textFont(TextStyle::body, QFont::DemiBold);
}

QFont captionFont() {
    return textFont(TextStyle::caption);
}

bool isSelected(const QStyleOptionViewItem& option) {
    return (option.state & QStyle::State_Selected) != 0;
}

// A variant that holds no JournalRow gives a default-constructed one rather than an error.
JournalRow rowOf(const QModelIndex& index) {
    return index.data(JournalListModel::rowRole).value<JournalRow>();
}

// The title's line and the date line within a row's rectangle.
struct TextLines {
    QRect title;
    QRect dateLine;
    QRect details;
};

// QRect::bottom() is top + height - 1, hence the + 1 before each gap. With a title height of 20
// and a caption height of 15, a row starting at 0 has its title at 3 to 22, its date line at 26 to
// 40 and its details at 44 to 58; with the bottom padding that makes 62, the height sizeHint
// gives. The details rectangle is filled in even for a row without details.
TextLines linesIn(const QRect& rect) {
    const QRect area = rect.adjusted(sideMargin, verticalPadding, -sideMargin, -verticalPadding);
    const int titleHeight = QFontMetrics(titleFont()).height();
    const int captionHeight = QFontMetrics(captionFont()).height();
    const QRect title(area.left(), area.top(), area.width(), titleHeight);
    const QRect dateLine(area.left(), title.bottom() + 1 + lineSpacing, area.width(),
                         captionHeight);
    const QRect details(area.left(), dateLine.bottom() + 1 + lineSpacing, area.width(),
                        captionHeight);
    return {title, dateLine, details};
}

// Text that fits comes back unchanged; helpEvent relies on this to tell whether a line was cut.
QString elided(const QFont& font, const QString& text, int width) {
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
}

void drawLine(QPainter* painter, const QRect& line, const QFont& font, const QColor& color,
              const QString& text) {
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, elided(font, text, line.width()));
}

} // namespace

void JournalRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // The panel carries the row's background, selection included, so it has to be drawn before the
    // focus frame and the texts or it would cover them.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
    if ((option.state & QStyle::State_HasFocus) != 0) {
        QStyleOptionFocusRect focus;
        // Copies just the base part, such as state, rectangle and palette; backgroundColor belongs
        // to the focus option and is set separately.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor =
            option.palette.color(isSelected(option) ? QPalette::Highlight : QPalette::Base);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }

    const JournalRow row = rowOf(index);
    const bool selected = isSelected(option);
    const QColor selectedText = option.palette.color(QPalette::HighlightedText);
    const TextLines lines = linesIn(option.rect);
    // The drawing below changes the painter's font and pen; the view goes on using the same
    // painter for other rows, so both are put back at the end.
    painter->save();
    drawLine(painter, lines.title, titleFont(),
             selected ? selectedText : option.palette.color(QPalette::WindowText), row.title());
    drawLine(painter, lines.dateLine, captionFont(),
             selected ? selectedText : Theme::secondaryLabel(option.palette), row.dateLine());
    paintDetails(painter, option, lines.details, row);
    painter->restore();
}

// Lays symbol and label pairs from left to right, with x as the running left edge. A row with
// neither a measurement nor photos draws nothing here.
void JournalRowDelegate::paintDetails(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QRect& line, const JournalRow& row) const {
    const bool selected = isSelected(option);
    const QColor selectedText = option.palette.color(QPalette::HighlightedText);
    const QColor text = selected ? selectedText : option.palette.color(QPalette::WindowText);
    const QColor personal = selected ? selectedText : Theme::personal().resolved(option.palette);
    const qreal ratio = painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1;
    const QFont font = captionFont();
    const QFontMetrics metrics(font);
    // The symbol is a square as high as a caption line.
    const int glyph = metrics.height();
    painter->setFont(font);
    int x = line.left();
    // Captures x by reference, so one call moves the start of the next. With a glyph of 15 and a
    // label 30 wide, a symbol at 6 puts its label at 25 and the next symbol at 63.
    const auto item = [&](const char* symbol, const QString& label, const QColor& color) {
        const QPixmap pixmap = Icons::tinted(symbol, glyph, color, ratio);
        painter->drawPixmap(QPoint(x, line.top() + (line.height() - glyph) / 2), pixmap);
        x += glyph + symbolSpacing;
        const int width = metrics.horizontalAdvance(label);
        painter->setPen(color);
        painter->drawText(QRect(x, line.top(), width, line.height()),
                          Qt::AlignLeft | Qt::AlignVCenter, label);
        x += width + detailSpacing;
    };
    if (const auto depth = row.measurement()) {
        item("ruler", *depth, personal);
    }
    // Without a measurement x has not moved, and the photo symbol takes the left edge.
    if (const auto count = row.photoCount()) {
        item("photo", *count, text);
    }
}

// The width of 0 keeps a long title from asking for a wider row; the title and date are cut to
// whatever width the row gets.
QSize JournalRowDelegate::sizeHint(const QStyleOptionViewItem& /*option*/,
                                   const QModelIndex& index) const {
    const int captionHeight = QFontMetrics(captionFont()).height();
    int height =
        2 * verticalPadding + QFontMetrics(titleFont()).height() + lineSpacing + captionHeight;
    if (rowOf(index).hasDetails()) {
        height += lineSpacing + captionHeight;
    }
    return {0, height};
}

// A line cut to the row's width shows whole under the pointer.
bool JournalRowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                   const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Other kinds of help, and points outside the rows, stay with the base class.
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const JournalRow row = rowOf(index);
    const TextLines lines = linesIn(option.rect);
    QString whole;
    if (lines.title.contains(event->pos())) {
        const QString title = row.title();
        // Must use the font and width that paint used for this line, or the comparison would miss
        // a cut.
        whole = elided(titleFont(), title, lines.title.width()) == title ? QString() : title;
    } else if (lines.dateLine.contains(event->pos())) {
        const QString dateLine = row.dateLine();
        whole = elided(captionFont(), dateLine, lines.dateLine.width()) == dateLine ? QString()
                                                                                    : dateLine;
    }
    // Reached for uncut text, the gaps between lines and the details line: a tooltip left from
    // another line is taken down.
    if (whole.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    // Escaped: the title and the place name are outside text, never read as markup.
    QToolTip::showText(event->globalPos(), Qt::convertFromPlainText(whole, Qt::WhiteSpaceNormal),
                       view->viewport(), option.rect);
    return true;
}

} // namespace velmora
