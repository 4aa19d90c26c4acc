/*
 * Measures and paints the rows of the alerts list from the list model's data. sizeHint and
 * paintAlert must add up the same parts with the same insets, fonts and wrapping, or text would be
 * cut off or leave gaps. A single hidden chip widget is refilled for each alert row, rendered to
 * an image and drawn at the top of the row, with text lines placed below it. Title rows have a
 * fixed height and take their text from the model's display role.
 */
#include "Velmora/Pages/Alerts/AlertRowDelegate.h"

#include "Velmora/Components/AlertChip.h"
#include "Velmora/Pages/Alerts/AlertListModel.h"
#include "Velmora/Theme/FocusRing.h"
#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>
#include <vector>

namespace velmora {
namespace {

constexpr int horizontalInset = 8;
constexpr int verticalInset = 6;
constexpr int lineSpacing = 4;
constexpr int detailSpacing = 6;
constexpr int maximumAreaLines = 2;
constexpr int titleHeight = 28;

// `text` broken into at most `maxLines` lines of `width`; the last one ends in an ellipsis
// when text is left over.
std::vector<QString> wrappedLines(const QString& text, const QFont& font, int width, int maxLines) {
    std::vector<QString> lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the line's length can be read, as it decides where the
        // line breaks.
        line.setLineWidth(width);
        // The last permitted line takes all the remaining text, not just its own part, so that
        // eliding can tell whether something is left over. With two lines allowed, the first is
        // stored as broken and the second runs from its start to the end of the text, cut to the
        // width.
        if (static_cast<int>(lines.size()) == maxLines - 1) {
            lines.push_back(
                QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
            break;
        }
        lines.push_back(text.mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    return lines;
}

// Shared by sizeHint and paintAlert so that both agree on whether the row has a last line.
bool hasDetailLine(const AlertListModel::AlertRow& row) {
    return row.endsIn.has_value() || !row.places.empty();
}

// A selected row is drawn on the highlight colour, where the normal colours may be hard to read.
QColor textColor(const QStyleOptionViewItem& option, const QColor& normal) {
    return option.state.testFlag(QStyle::State_Selected)
               ? option.palette.color(QPalette::HighlightedText)
               : normal;
}

// Draws `text` at the left of `area` in one line, cut short when it does not fit; returns the
// width it took.
int drawLine(QPainter& painter, const QRect& area, const QString& text, const QFont& font,
             const QColor& color) {
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, area.width());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    return metrics.horizontalAdvance(shown);
}

// The chip drawn on a transparent image; a widget never shown draws reliably only into a
// device of its own.
QPixmap chipImage(AlertChip& chip, qreal devicePixelRatio) {
    // The image holds device pixels while the chip is measured in logical ones: a chip of 300 by
    // 20 at ratio 2 needs 600 by 40 pixels and is still drawn as 300 by 20.
    QPixmap image(chip.size() * devicePixelRatio);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    // Drawing only the children leaves out the chip's window background, so the row's own
    // background shows through.
    chip.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

AlertRowDelegate::AlertRowDelegate(const AlertListModel& rows, QWidget* viewport, QObject* parent)
    : QStyledItemDelegate(parent), rows_(rows), viewport_(viewport),
      chip_(std::make_unique<AlertChip>()) {
    chip_->setAttribute(Qt::WA_DontShowOnScreen);
}

// Defined here, where AlertChip is a complete type, because the header only declares it and the
// unique_ptr must be able to delete it.
AlertRowDelegate::~AlertRowDelegate() = default;

QSize AlertRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // The width comes from the viewport, so heights must be asked for again when it is resized,
    // since the area text may then wrap differently.
    const int width = viewport_->width();
    const AlertListModel::AlertRow* row = rows_.alertRow(index.row());
    if (row == nullptr) {
        return {width, titleHeight};
    }
    const QFont caption = textFont(TextStyle::caption);
    const int captionHeight = QFontMetrics(caption).height();
    const auto area = wrappedLines(QString::fromStdString(row->alert.areaDescription), caption,
                                   width - 2 * horizontalInset, maximumAreaLines);
    // With a chip 20 high, a caption height of 14 and two area lines this gives 12 + 20 + 4 + 28 =
    // 64; a detail line adds 4 + 14 for 82. paintAlert moves down by the same steps and ends with
    // the bottom inset.
    int height = 2 * verticalInset + chip_->sizeHint().height() + lineSpacing +
                 static_cast<int>(area.size()) * captionHeight;
    if (hasDetailLine(*row)) {
        height += lineSpacing + captionHeight;
    }
    return {width, height};
}

void AlertRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The view uses one painter for its rows, so the pen and font set here must not carry over to
    // the next one.
    painter->save();
    if (rows_.section(index.row())) {
        paintTitle(*painter, option, index);
    } else {
        paintAlert(*painter, option, index);
    }
    // The keyboard's row shows in both appearances, selected or not.
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        paintFocusRing(
            *painter, QRectF(option.rect),
            focusRingColor(option.palette, option.state.testFlag(QStyle::State_Selected)), 4);
    }
    painter->restore();
}

void AlertRowDelegate::paintTitle(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const QRect area = option.rect.adjusted(horizontalInset, 0, -horizontalInset, 0);
    const QFont font = textFont(TextStyle::caption, QFont::Bold);
    painter.setFont(font);
    // Title rows are disabled items; their text keeps the colour of enabled ones.
    QPalette palette = option.palette;
    palette.setCurrentColorGroup(QPalette::Active);
    painter.setPen(Theme::secondaryLabel(palette));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine,
                     index.data(Qt::DisplayRole).toString());
}

void AlertRowDelegate::paintAlert(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const AlertListModel::AlertRow* row = rows_.alertRow(index.row());
    if (row == nullptr) {
        return;
    }
    // The style draws the selection and hover background; the row's texts are drawn separately on
    // top of it.
    QStyleOptionViewItem background = option;
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &background, &painter, widget);

    const int width = option.rect.width() - 2 * horizontalInset;
    int top = option.rect.top() + verticalInset;
    const int left = option.rect.left() + horizontalInset;

    // The chip is a widget of its own and knows nothing of the row's state, so the text colour for
    // a selected row is passed through its palette.
    QPalette chipPalette = option.palette;
    chipPalette.setColor(QPalette::WindowText,
                         textColor(option, option.palette.color(QPalette::Text)));
    chip_->setPalette(chipPalette);
    // The order matters: content first, since the height hint is read after it, then size and
    // layout, and only then the image. Anything left from the row painted before is replaced here.
    chip_->setContent({.alert = row->alert, .compact = true});
    const int chipHeight = chip_->sizeHint().height();
    chip_->resize(width, chipHeight);
    // A widget that is never shown lays its children out only when asked to.
    chip_->layout()->setGeometry(QRect(0, 0, width, chipHeight));
    painter.drawPixmap(left, top, chipImage(*chip_, painter.device()->devicePixelRatioF()));
    top += chipHeight + lineSpacing;

    const QFont caption = textFont(TextStyle::caption);
    const int captionHeight = QFontMetrics(caption).height();
    const QColor secondary = textColor(option, Theme::secondaryLabel(option.palette));
    for (const QString& line : wrappedLines(QString::fromStdString(row->alert.areaDescription),
                                            caption, width, maximumAreaLines)) {
        drawLine(painter, QRect(left, top, width, captionHeight), line, caption, secondary);
        top += captionHeight;
    }
    if (!hasDetailLine(*row)) {
        return;
    }
    top += lineSpacing;
    QRect detail(left, top, width, captionHeight);
    if (row->endsIn) {
        const int used = drawLine(
            painter, detail, QString::fromStdString("Ends in " + *row->endsIn), caption, secondary);
        // Moving the left edge keeps the right one in place: in a width of 300, a text of 90
        // leaves 300 - 90 - 6 = 204 for the places. When the time fills the line, the width drops
        // to zero or below and the places are left out.
        detail.setLeft(detail.left() + used + detailSpacing);
    }
    if (!row->places.empty() && detail.width() > 0) {
        drawLine(painter, detail, QString::fromStdString(row->places),
                 textFont(TextStyle::caption, QFont::Medium),
                 textColor(option, Theme::accent().resolved(option.palette)));
    }
}

} // namespace velmora
