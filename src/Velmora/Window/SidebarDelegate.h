#pragma once

#include <QStyledItemDelegate>

namespace velmora {

struct LocationRow;

// Draws the sidebar's rows: headings in small secondary text, pages as the standard item with a
// count badge when it is above 0, and saved places as their LocationRow (name, status line with
// the alert's hazard dot, temperature or a spinning mark).
class SidebarDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The spinner turns once a second; the view repaints it while any place shows it.
    static constexpr int spinnerFrameMs = 80;

private:
    void paintContent(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const;
    void paintHeading(QPainter* painter, const QStyleOptionViewItem& option,
                      const QModelIndex& index) const;
    void paintPage(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const;
    void paintBadge(QPainter* painter, const QStyleOptionViewItem& option, int count) const;
    void paintPlace(QPainter* painter, const QStyleOptionViewItem& option,
                    const QModelIndex& index) const;
    void paintTrailing(QPainter* painter, const QRect& area, const LocationRow& row,
                       const QColor& primary, const QColor& secondary) const;
};

} // namespace velmora
