#include "Velmora/Pages/LakeEffect/SortOrder.h"

#include <algorithm>
#include <compare>

namespace velmora {
namespace {

// Names compare byte by byte, not by locale; NaN never occurs in the keys.
std::weak_ordering compareBy(SortOrder::Key key, const CompareRow& first,
                             const CompareRow& second) {
    switch (key) {
    case SortOrder::Key::name:
        return first.name <=> second.name;
    case SortOrder::Key::windSort:
        return std::weak_order(first.windSort(), second.windSort());
    case SortOrder::Key::gustSort:
        return std::weak_order(first.gustSort(), second.gustSort());
    case SortOrder::Key::tempSort:
        return std::weak_order(first.tempSort(), second.tempSort());
    case SortOrder::Key::snow24Sort:
        return std::weak_order(first.snow24Sort(), second.snow24Sort());
    case SortOrder::Key::snow48Sort:
        return std::weak_order(first.snow48Sort(), second.snow48Sort());
    case SortOrder::Key::alertSort:
        return first.alertSort() <=> second.alertSort();
    }
    return std::weak_ordering::equivalent;
}

} // namespace

SortOrder SortOrder::initial() {
    return SortOrder{{{Key::snow24Sort, Direction::descending}}};
}

void SortOrder::choose(Key key) {
    if (!comparators.empty() && comparators.front().key == key) {
        Direction& direction = comparators.front().direction;
        direction =
            direction == Direction::ascending ? Direction::descending : Direction::ascending;
        return;
    }
    std::erase_if(comparators,
                  [key](const Comparator& comparator) { return comparator.key == key; });
    comparators.insert(comparators.begin(), Comparator{key, Direction::ascending});
}

bool SortOrder::precedes(const CompareRow& first, const CompareRow& second) const {
    for (const Comparator& comparator : comparators) {
        const std::weak_ordering order = compareBy(comparator.key, first, second);
        if (order != 0) {
            return comparator.direction == Direction::ascending ? order < 0 : order > 0;
        }
    }
    return false;
}

void SortOrder::sort(std::vector<CompareRow>& rows) const {
    std::stable_sort(rows.begin(), rows.end(),
                     [this](const CompareRow& first, const CompareRow& second) {
                         return precedes(first, second);
                     });
}

} // namespace velmora
