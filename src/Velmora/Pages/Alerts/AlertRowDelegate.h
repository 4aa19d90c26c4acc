#pragma once

#include <QStyledItemDelegate>
#include <memory>

namespace velmora {

class AlertChip;
class AlertListModel;

// Draws the alerts list: a category title, or an alert's row of its chip, up to two lines of
// its area, then the time left and the saved places it affects. Rows are drawn, not made of
// widgets, so a list of thousands of alerts stays quick.
class AlertRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `rows` and `viewport` must outlive the delegate; rows span the viewport's width.
    AlertRowDelegate(const AlertListModel& rows, QWidget* viewport, QObject* parent = nullptr);
    ~AlertRowDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void paintTitle(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;
    void paintAlert(QPainter& painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;

    const AlertListModel& rows_;
    QWidget* viewport_;
    // Drawn into each row rather than shown, so rows keep the chip's exact look.
    std::unique_ptr<AlertChip> chip_;
};

} // namespace velmora
