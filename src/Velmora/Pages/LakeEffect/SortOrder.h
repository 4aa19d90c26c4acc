#pragma once

#include "Velmora/Pages/LakeEffect/CompareRow.h"

#include <vector>

namespace velmora {

// The order of the comparison table: key comparators over `CompareRow`, the first deciding and
// each later one breaking the ties left by those before it. Rows equal under all of them keep
// the order they were built in.
struct SortOrder {
    enum class Key { name, windSort, gustSort, tempSort, snow24Sort, snow48Sort, alertSort };
    enum class Direction { ascending, descending };

    struct Comparator {
        Key key = Key::name;
        Direction direction = Direction::ascending;

        bool operator==(const Comparator&) const = default;
    };

    std::vector<Comparator> comparators;

    // The page's order when it is first shown: the next 24 hours' snowfall, most first.
    static SortOrder initial();

    // A click on a column title: a key already first turns round; any other key comes first,
    // ascending, and the earlier choices stay behind it as tie-breakers.
    void choose(Key key);
    void sort(std::vector<CompareRow>& rows) const;

    bool operator==(const SortOrder&) const = default;
};

} // namespace velmora
