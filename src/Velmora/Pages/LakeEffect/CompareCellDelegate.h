#pragma once

#include <QStyledItemDelegate>

namespace velmora {

struct CompareRow;
class CompareTableModel;

// Draws the cells of the town-by-town table from their rows: the saved star and the area under
// the place, the wind arrow, the snow bars, and the alert's hazard colour or the row's failure.
class CompareCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CompareCellDelegate(const CompareTableModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int cellPadding = 6;
    // The wind arrow's square and the gap after it.
    static constexpr int arrowWidth = 11 + 4 + 4;

private:
    void paintPlace(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
                    const CompareRow& row) const;
    void paintWind(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
                   const CompareRow& row, const QString& text) const;
    void paintAlert(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
                    const CompareRow& row, const QString& text) const;

    const CompareTableModel& model_;
};

} // namespace velmora
