#pragma once

#include <QStyledItemDelegate>

namespace velmora {

// A completion row: the title, and under it, when there is one, the subtitle in the caption
// style and the secondary colour. The subtitle is the item's Qt::UserRole text.
class CompletionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int subtitleRole = Qt::UserRole;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace velmora
