/*
 * Keeps a list of sort comparators and applies it to the table's rows. Choosing a key edits the
 * front of the list, and sorting reads it from front to back until one comparator tells two rows
 * apart. Sorting works on row indices with precomputed keys and touches the rows themselves only
 * at the end.
 */
#include "Velmora/Pages/LakeEffect/SortOrder.h"

#include <algorithm>
#include <compare>
#include <numeric>

namespace velmora {
namespace {

// The numeric key of a row; names are compared on their own.
double numericKey(SortOrder::Key key, const CompareRow& row) {
    // The zero for a name only fills its slot in the key table; sort compares the rows' names
    // instead of reading it.
    switch (key) {
    case SortOrder::Key::name:
        return 0;
    case SortOrder::Key::windSort:
        return row.windSort();
    case SortOrder::Key::gustSort:
        return row.gustSort();
    case SortOrder::Key::tempSort:
        return row.tempSort();
    case SortOrder::Key::snow24Sort:
        return row.snow24Sort();
    case SortOrder::Key::snow48Sort:
        return row.snow48Sort();
    case SortOrder::Key::alertSort:
        return row.alertSort();
    }
    return 0;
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
    // Removing the key from its old place keeps it from standing in the list twice. From
    // snow24Sort descending, choosing windSort gives wind ascending, then snow descending;
    // choosing snow24Sort again gives snow ascending, then wind ascending, so its old direction is
    // forgotten.
    std::erase_if(comparators,
                  [key](const Comparator& comparator) { return comparator.key == key; });
    comparators.insert(comparators.begin(), Comparator{key, Direction::ascending});
}

// The keys are worked out once per row (an alert's key is a table lookup), and the rows are
// moved once, into their final places. Names compare byte by byte, not by locale.
void SortOrder::sort(std::vector<CompareRow>& rows) const {
    if (comparators.empty()) {
        return;
    }
    const std::size_t width = comparators.size();
    std::vector<double> keys(rows.size() * width);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t key = 0; key < width; ++key) {
            // One flat array holds the keys row by row: with two comparators, the second key of
            // row 3 is at 3 * 2 + 1 = 7.
            keys[row * width + key] = numericKey(comparators[key].key, rows[row]);
        }
    }
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t first, std::size_t second) {
        for (std::size_t key = 0; key < width; ++key) {
            // std::weak_order also gives NaN a fixed place, where a plain less-than would break
            // the strict weak ordering that stable_sort requires.
            const std::weak_ordering compared =
                comparators[key].key == Key::name
                    ? rows[first].name <=> rows[second].name
                    : std::weak_order(keys[first * width + key], keys[second * width + key]);
            if (compared != 0) {
                return comparators[key].direction == Direction::ascending ? compared < 0
                                                                          : compared > 0;
            }
        }
        return false;
    });
    std::vector<CompareRow> sorted;
    sorted.reserve(rows.size());
    for (const std::size_t index : order) {
        // This must wait until sorting is done, because the comparison reads names from the rows.
        // Each index occurs once in the order, so no row is moved from twice.
        sorted.push_back(std::move(rows[index]));
    }
    rows = std::move(sorted);
}

} // namespace velmora
