/*
 * Checks the built-in list of places and the text form of their areas. The size and both ends of
 * the list are pinned to literals, while the order is judged against RegionalPlace::allAreas, so
 * moving an area there changes what counts as sorted here.
 */
#include "ZodezudArir/Models/RegionalPlace.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace velmora {
namespace {

TEST(RegionalPlaceTests, builtInListHasTwentyUniquelyNamedPlaces) {
    const auto& places = RegionalPlace::westernNewYork();
    // ASSERT ends the test on a wrong size, so front() and back() are not called on an empty list.
    ASSERT_EQ(places.size(), 20u);
    EXPECT_EQ(places.front().id(), "Buffalo");
    EXPECT_EQ(places.front().coordinate, (Coordinate{42.8864, -78.8784}));
    EXPECT_EQ(places.back().name, "Albion");
    EXPECT_EQ(places.back().county, "Orleans");
    std::set<std::string> ids;
    for (const auto& place : places) {
        EXPECT_EQ(place.id(), place.name);
        EXPECT_TRUE(place.coordinate.isValid()) << place.name;
        ids.insert(place.id());
    }
    // The set drops duplicates: two places sharing a name would leave 19 ids for 20 places.
    EXPECT_EQ(ids.size(), places.size());
}

TEST(RegionalPlaceTests, placesAreGroupedInAreaOrder) {
    const auto& places = RegionalPlace::westernNewYork();
    const auto areaIndex = [](RegionalPlace::Area area) {
        const auto& areas = RegionalPlace::allAreas;
        return std::find(areas.begin(), areas.end(), area) - areas.begin();
    };
    // Neighbours in the same area compare as equal, so their order is free, but a place that
    // returns to an earlier area fails.
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end(), [&](const auto& a, const auto& b) {
        return areaIndex(a.area) < areaIndex(b.area);
    }));
    // A sorted list could still lack an area, hence this separate check.
    for (const auto area : RegionalPlace::allAreas) {
        EXPECT_TRUE(std::any_of(places.begin(), places.end(), [&](const auto& place) {
            return place.area == area;
        })) << rawValue(area);
    }
}

TEST(RegionalPlaceTests, areasAreFoundByTheirDisplayNameOnly) {
    EXPECT_EQ(regionalPlaceAreaFromRaw("Northtowns"), RegionalPlace::Area::northtowns);
    EXPECT_EQ(regionalPlaceAreaFromRaw("Snowbelt & Ski Country"), RegionalPlace::Area::snowbelt);
    // Enumerator spellings are refused; the lookup takes what rawValue() gives.
    EXPECT_EQ(regionalPlaceAreaFromRaw("northtowns"), std::nullopt);
    EXPECT_EQ(regionalPlaceAreaFromRaw("lakeErieShore"), std::nullopt);
    for (const auto area : RegionalPlace::allAreas) {
        EXPECT_EQ(regionalPlaceAreaFromRaw(rawValue(area)), area);
    }
}

} // namespace
} // namespace velmora
