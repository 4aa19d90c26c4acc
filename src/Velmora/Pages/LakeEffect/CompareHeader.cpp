#include "Velmora/Pages/LakeEffect/CompareHeader.h"

#include <QStyleOptionHeader>
#include <algorithm>

namespace velmora {

CompareHeader::CompareHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

void CompareHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    if (option->sortIndicator == QStyleOptionHeader::None) {
        return;
    }
    // The arrow takes a square of the header's height at the trailing end, inside the margins.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
    const int room = sectionSize(logicalIndex) - height() - 3 * margin;
    option->text = fontMetrics().elidedText(option->text, Qt::ElideRight, std::max(room, 0));
}

} // namespace velmora
