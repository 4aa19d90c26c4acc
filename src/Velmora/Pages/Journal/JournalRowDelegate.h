#pragma once

#include <QStyledItemDelegate>

namespace velmora {

struct JournalRow;

// Paints the rows of the journal's entry list from their JournalRow: the title in the body font,
// semibold; the date and place in the caption font, secondary; then, when there are any, the
// ruler with the largest measurement in the personal colour and the photo symbol with the count.
// The one-line texts are cut to the row's width, and a cut text shows whole as its tooltip. A
// selected row draws all its text in the selection's text colour.
class JournalRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

private:
    void paintDetails(QPainter* painter, const QStyleOptionViewItem& option, const QRect& line,
                      const JournalRow& row) const;
};

} // namespace velmora
