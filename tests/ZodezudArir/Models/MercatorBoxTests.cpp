/*
 * Checks a box in web Mercator meters, built either from two geographic corners, which are
 * projected and sorted, or directly from four numbers, which are kept as given.
 */
#include "ZodezudArir/Models/MercatorBox.h"

#include <gtest/gtest.h>
#include <numbers>
#include <unordered_set>

namespace velmora {
namespace {

TEST(MercatorBoxTests, ProjectsCornersInEitherOrder) {
    const Coordinate southWest{42.0, -80.0};
    const Coordinate northEast{44.0, -76.0};
    const MercatorBox box(southWest, northEast);
    EXPECT_DOUBLE_EQ(box.minX, -80.0 * 6378137 * std::numbers::pi / 180);
    EXPECT_DOUBLE_EQ(box.maxX, -76.0 * 6378137 * std::numbers::pi / 180);
    EXPECT_EQ(box.minY, southWest.webMercator().y);
    EXPECT_EQ(box.maxY, northEast.webMercator().y);
    EXPECT_GT(box.width(), 0);
    EXPECT_GT(box.height(), 0);
    EXPECT_EQ(MercatorBox(northEast, southWest), box);
    EXPECT_EQ(MercatorBox(Coordinate{42.0, -76.0}, Coordinate{44.0, -80.0}), box);
}

TEST(MercatorBoxTests, LatitudeIsLimitedAndLongitudeIsNot) {
    // Latitude stops at 85.05112878°, where the square web Mercator map ends, because the
    // projection grows without bound toward the pole. Longitude 200 is projected as it is and
    // lands beyond the 180° edge.
    const MercatorBox polar({0, 0}, {89, 200});
    const MercatorBox limit({0, 0}, {85.05112878, 200});
    EXPECT_EQ(polar.maxY, limit.maxY);
    EXPECT_DOUBLE_EQ(polar.maxX, 200 * 6378137 * std::numbers::pi / 180);
}

TEST(MercatorBoxTests, MemberwiseBoxIsUncheckedAndHashesLikeEqualBoxes) {
    const MercatorBox inverted(10, 20, 0, 5);
    EXPECT_EQ(inverted.width(), -10);
    EXPECT_EQ(inverted.height(), -15);
    // Zero and negative zero compare equal but have different bits, so a hash of the raw bits
    // would break the rule that equal boxes hash alike.
    const MercatorBox zero(0.0, 0.0, 1, 1);
    const MercatorBox negativeZero(-0.0, -0.0, 1, 1);
    EXPECT_EQ(zero, negativeZero);
    EXPECT_EQ(std::hash<MercatorBox>{}(zero), std::hash<MercatorBox>{}(negativeZero));
    std::unordered_set<MercatorBox> set{zero, negativeZero, inverted};
    EXPECT_EQ(set.size(), 2u);
}

} // namespace
} // namespace velmora
