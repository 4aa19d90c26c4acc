/*
 * Paints one completion row in two passes: the widget's style draws the row without its text, then
 * the title and an optional subtitle in a smaller font go on top. The subtitle is read from the
 * index both for painting and for the size hint, so the two agree on whether there is a second
 * line. Padding and fonts are shared in the same way and have to change in both places.
 */
#include "Velmora/Pages/Onboarding/CompletionRowDelegate.h"

#include "Velmora/Theme/TextStyle.h"
#include "Velmora/Theme/Theme.h"

#include <QApplication>
#include <QPainter>

namespace velmora {
namespace {

constexpr int horizontalPadding = 6;
constexpr int verticalPadding = 4;

QString subtitleOf(const QModelIndex& index) {
    return index.data(CompletionRowDelegate::subtitleRole).toString();
}

} // namespace

void CompletionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // With the text cleared, the style draws the background and selection but not the title, which
    // would otherwise show behind the one painted below.
    background.text.clear();
    const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette& colors = option.palette;
    const QRect area = option.rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding,
                                            -verticalPadding);
    const QFontMetrics titleMetrics(option.font);
    // The view uses this painter for other rows too, so the font and pen set here must not outlast
    // the call.
    painter->save();
    painter->setFont(option.font);
    painter->setPen(colors.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect titleRect(area.left(), area.top(), area.width(), titleMetrics.height());
    painter->drawText(
        titleRect, Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, area.width()));
    const QString subtitle = subtitleOf(index);
    if (!subtitle.isEmpty()) {
        const QFont caption = textFont(TextStyle::caption);
        const QFontMetrics captionMetrics(caption);
        painter->setFont(caption);
        painter->setPen(selected ? colors.color(QPalette::HighlightedText)
                                 : Theme::secondaryLabel(colors));
        // QRect::bottom() is the last pixel row inside the rectangle, so + 1 starts the subtitle
        // directly under the title.
        const QRect subtitleRect(area.left(), titleRect.bottom() + 1, area.width(),
                                 captionMetrics.height());
        painter->drawText(subtitleRect, Qt::AlignLeft | Qt::AlignVCenter,
                          captionMetrics.elidedText(subtitle, Qt::ElideRight, area.width()));
    }
    painter->restore();
}

QSize CompletionRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    int height = QFontMetrics(option.font).height() + 2 * verticalPadding;
    if (!subtitleOf(index).isEmpty()) {
        // With a title font 17 high and a caption 13 high, the row is 17 + 8 + 13 + 1 = 39 high,
        // against 25 without a subtitle.
        height += QFontMetrics(textFont(TextStyle::caption)).height() + 1;
    }
    return {option.rect.width(), height};
}

} // namespace velmora
