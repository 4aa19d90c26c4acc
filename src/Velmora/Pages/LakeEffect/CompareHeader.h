#pragma once

#include <QHeaderView>

namespace velmora {

// The comparison table's column titles. The style draws the sort arrow over the title of a narrow
// column ("Temp"); here the title of the sorted column is cut short before the arrow instead, and
// its tooltip reads whole.
class CompareHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CompareHeader(QWidget* parent = nullptr);

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

} // namespace velmora
