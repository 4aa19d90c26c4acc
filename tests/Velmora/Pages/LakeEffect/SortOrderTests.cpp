/*
 * Checks that SortOrder sorts compare rows by each of its keys in both directions, leaves ties in
 * their starting order and updates its comparator list when a column is chosen. A fixed table is
 * turned into rows whose ids end in their starting index, so that order can still be read after a
 * sort. The first test judges neighbouring rows with a comparison of its own; later ones spell out
 * whole sequences or comparator lists. Stability is measured against the starting order, so the
 * sorting tests begin with freshly built rows.
 */
#include "Velmora/Pages/LakeEffect/SortOrder.h"
#include "Velmora/Support/WeatherStates.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

using Key = SortOrder::Key;
using Direction = SortOrder::Direction;

// An empty optional means the value is missing, which must stay distinct from a real 0. Table
// lines may leave out the trailing flag and then count as having an observation.
struct RowValues {
    const char* name;
    std::optional<double> snow24;
    std::optional<double> snow48;
    std::optional<double> wind;
    std::optional<double> gust;
    std::optional<double> temperature;
    std::optional<std::string> alert;
    bool hasObservation = true;
};

// The index after '#' keeps the two Buffalo rows apart and is what builtIndex reads back, so a
// name in the table must not contain '#' itself.
CompareRow makeRow(const RowValues& values, int index) {
    CompareRow row;
    row.id = std::string(values.name) + "#" + std::to_string(index);
    row.name = values.name;
    row.snow24 = values.snow24;
    row.snow24to48 = values.snow48;
    // Without an observation the wind values of the table line are dropped: Colden's gust of 45
    // never reaches its row, so it sorts as missing.
    if (values.hasObservation) {
        StationObservation observation;
        observation.windSpeedKmh = values.wind;
        observation.windGustKmh = values.gust;
        observation.temperatureC = values.temperature;
        row.observation = observation;
    }
    if (values.alert) {
        row.alert = activeAlert(row.id, *values.alert);
    }
    return row;
}

// Every key has ties, missing values and real values, including 0 and values below zero.
std::vector<CompareRow> fixtureRows() {
    const RowValues table[] = {
        {"Buffalo", 10, 0, 20, std::nullopt, -5, "Lake Effect Snow Warning"},
        {"Amherst", std::nullopt, 5, 20, 30, -5, std::nullopt},
        {"Boston", 0, std::nullopt, 0, 30, 0, "Tornado Warning"},
        {"Buffalo", 10, 5, std::nullopt, std::nullopt, std::nullopt, "Lake Effect Snow Warning"},
        {"Colden", std::nullopt, 0, 20, 45, -5, std::nullopt, false},
        {"Albion", 0, 5, 0, std::nullopt, -20, "Winter Storm Watch"},
        {"Dunkirk", 10, std::nullopt, std::nullopt, 30, 0, std::nullopt},
    };
    std::vector<CompareRow> rows;
    int index = 0;
    for (const RowValues& values : table) {
        rows.push_back(makeRow(values, index++));
    }
    return rows;
}

double keyValue(Key key, const CompareRow& row) {
    switch (key) {
    case Key::name:
        return 0; // compared separately
    case Key::windSort:
        return row.windSort();
    case Key::gustSort:
        return row.gustSort();
    case Key::tempSort:
        return row.tempSort();
    case Key::snow24Sort:
        return row.snow24Sort();
    case Key::snow48Sort:
        return row.snow48Sort();
    case Key::alertSort:
        return row.alertSort();
    }
    return 0;
}

// Gives -1, 0 or 1 in ascending terms, whichever direction is under test. Names need their own
// branch because keyValue returns 0 for them, which would turn every pair into a tie.
int keyCompare(Key key, const CompareRow& first, const CompareRow& second) {
    if (key == Key::name) {
        return first.name.compare(second.name) < 0 ? -1 : (first.name == second.name ? 0 : 1);
    }
    const double a = keyValue(key, first);
    const double b = keyValue(key, second);
    return a < b ? -1 : (a == b ? 0 : 1);
}

int builtIndex(const CompareRow& row) {
    return std::stoi(row.id.substr(row.id.find('#') + 1));
}

TEST(SortOrderTests, EveryKeyAndDirectionSortsStably) {
    const Key keys[] = {Key::name,       Key::windSort,   Key::gustSort, Key::tempSort,
                        Key::snow24Sort, Key::snow48Sort, Key::alertSort};
    for (const Key key : keys) {
        for (const Direction direction : {Direction::ascending, Direction::descending}) {
            SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(key) << " direction "
                                            << static_cast<int>(direction));
            std::vector<CompareRow> rows = fixtureRows();
            SortOrder{{{key, direction}}}.sort(rows);
            ASSERT_EQ(rows.size(), fixtureRows().size());
            for (std::size_t i = 1; i < rows.size(); ++i) {
                const int order = keyCompare(key, rows[i - 1], rows[i]);
                // Ascending allows -1 and 0 between neighbours: min(order, 0) leaves these
                // unchanged, while a wrong 1 becomes 0 and fails the comparison. Descending
                // mirrors this with max.
                EXPECT_EQ(order, direction == Direction::ascending ? std::min(order, 0)
                                                                   : std::max(order, 0))
                    << rows[i - 1].id << " before " << rows[i].id;
                if (order == 0) {
                    // Ties keep the starting order in both directions. Descending by 24-hour snow,
                    // the three rows with 10 must stay 0, 3, 6; reversing an ascending result
                    // would give 6, 3, 0 and fail here.
                    EXPECT_LT(builtIndex(rows[i - 1]), builtIndex(rows[i]))
                        << "tie between " << rows[i - 1].id << " and " << rows[i].id;
                }
            }
        }
    }
}

std::vector<std::string> ids(const std::vector<CompareRow>& rows) {
    std::vector<std::string> result;
    for (const CompareRow& row : rows) {
        result.push_back(row.id);
    }
    return result;
}

TEST(SortOrderTests, InitialOrderPutsRowsWithoutSnowLastInBuiltOrder) {
    std::vector<CompareRow> rows = fixtureRows();
    // A real 0 ranks above a missing value: rows 0, 3 and 6 have 10, rows 2 and 5 have 0, rows 1
    // and 4 have none.
    SortOrder::initial().sort(rows);
    EXPECT_EQ(ids(rows),
              (std::vector<std::string>{"Buffalo#0", "Buffalo#3", "Dunkirk#6", "Boston#2",
                                        "Albion#5", "Amherst#1", "Colden#4"}));
}

TEST(SortOrderTests, MostImportantAlertFirstDescendingAndNoAlertFirstAscending) {
    std::vector<CompareRow> rows = fixtureRows();
    SortOrder{{{Key::alertSort, Direction::descending}}}.sort(rows);
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"Boston#2", "Buffalo#0", "Buffalo#3", "Albion#5",
                                                   "Amherst#1", "Colden#4", "Dunkirk#6"}));
    // This sorts the result of the descending sort, where the rows without an alert stand as 1, 4,
    // 6, so stability brings Amherst#1 to the front.
    SortOrder{{{Key::alertSort, Direction::ascending}}}.sort(rows);
    EXPECT_EQ(ids(rows).front(), "Amherst#1");
    EXPECT_EQ(ids(rows).back(), "Boston#2");
}

TEST(SortOrderTests, LaterComparatorsBreakTiesAndAnEmptyOrderKeepsTheBuiltOrder) {
    std::vector<CompareRow> rows = fixtureRows();
    // Gust decides only between equal temperatures. At -5 Amherst's 30 beats Buffalo#0, which has
    // none; at 0 Boston and Dunkirk both have 30, so the starting order settles it.
    SortOrder{{{Key::tempSort, Direction::ascending}, {Key::gustSort, Direction::descending}}}.sort(
        rows);
    // Buffalo#3 has no temperature and Colden#4 no observation: both −999 without a gust.
    EXPECT_EQ(ids(rows), (std::vector<std::string>{"Buffalo#3", "Colden#4", "Albion#5", "Amherst#1",
                                                   "Buffalo#0", "Boston#2", "Dunkirk#6"}));
    std::vector<CompareRow> unsorted = fixtureRows();
    SortOrder{}.sort(unsorted);
    EXPECT_EQ(ids(unsorted), ids(fixtureRows()));
}

TEST(SortOrderTests, ChoosingAColumnPutsItFirstAndChoosingItAgainTurnsItRound) {
    SortOrder order = SortOrder::initial();
    // The initial order already leads with this key, so choosing it turns it round instead of
    // adding a second comparator.
    order.choose(Key::snow24Sort);
    EXPECT_EQ(order, (SortOrder{{{Key::snow24Sort, Direction::ascending}}}));
    order.choose(Key::name);
    EXPECT_EQ(order, (SortOrder{{{Key::name, Direction::ascending},
                                 {Key::snow24Sort, Direction::ascending}}}));
    order.choose(Key::name);
    EXPECT_EQ(order.comparators.front(), (SortOrder::Comparator{Key::name, Direction::descending}));
    // The key is in the list but not in front, so it moves there with its direction kept; only
    // choosing the leading column again turns it round.
    order.choose(Key::snow24Sort);
    EXPECT_EQ(order, (SortOrder{{{Key::snow24Sort, Direction::ascending},
                                 {Key::name, Direction::descending}}}));
}

} // namespace
} // namespace velmora::test
