/*
 * Checks how angles in degrees are wrapped into one turn, compared with each other and turned into
 * compass texts. Each test walks a table of inputs and expected results, which are compared
 * exactly and without a tolerance. Non-finite input has a rule of its own: normalizing it gives
 * NaN, and both compass texts come back empty.
 */
#include "ZodezudArir/Models/Angle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string_view>
#include <vector>

namespace velmora {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

TEST(AngleTests, normalizedIsWithinOneTurn) {
    const std::vector<std::pair<double, double>> cases = {
        {-90, 270}, {720, 0}, {-360, 0}, {359.5, 359.5}, {360, 0}, {-450, 270}, {45, 45}};
    for (const auto& [degrees, expected] : cases) {
        SCOPED_TRACE(degrees);
        EXPECT_EQ(Angle::normalized(degrees), expected);
    }
    // NaN compares unequal to itself, so isnan has to ask here instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Angle::normalized(nan)));
    EXPECT_TRUE(std::isnan(Angle::normalized(infinity)));
    EXPECT_TRUE(std::isnan(Angle::normalized(-infinity)));
}

TEST(AngleTests, differenceIsTheSmallerAngleEitherWay) {
    struct Case {
        double first, second, expected;
    };
    // From 0 to 181 is 181 degrees one way and 179 the other, so 179 is expected.
    for (const auto& item : std::vector<Case>{
             {350, 10, 20}, {0, 180, 180}, {-10, 10, 20}, {90, 90, 0}, {0, 181, 179}}) {
        SCOPED_TRACE(testing::Message() << item.first << " " << item.second);
        EXPECT_EQ(Angle::difference(item.first, item.second), item.expected);
        EXPECT_EQ(Angle::difference(item.second, item.first), item.expected);
    }
}

TEST(AngleTests, compassSectorsAreCentredAndBoundariesGoClockwise) {
    struct Case {
        double degrees;
        std::string_view point;
        std::string_view name;
    };
    // Each sector is 22.5 degrees wide around its point, so north runs from 348.75 up to, but not
    // including, 11.25. A bearing on a boundary goes to the next sector.
    for (const auto& item : std::vector<Case>{
             {0, "N", "north"},
             {11.2499, "N", "north"},
             {11.25, "NNE", "north-northeast"},
             {90, "E", "east"},
             {202.5, "SSW", "south-southwest"},
             {337.5, "NNW", "north-northwest"},
             {348.75, "N", "north"},
             {359.99, "N", "north"},
             {-22.5, "NNW", "north-northwest"},
             {720, "N", "north"},
         }) {
        SCOPED_TRACE(item.degrees);
        EXPECT_EQ(Angle::compassPoint(item.degrees), item.point);
        EXPECT_EQ(Angle::compassName(item.degrees), item.name);
    }
}

TEST(AngleTests, compassOfANonFiniteBearingIsEmpty) {
    for (const double degrees : {nan, infinity, -infinity}) {
        EXPECT_EQ(Angle::compassPoint(degrees), "");
        EXPECT_EQ(Angle::compassName(degrees), "");
    }
}

} // namespace
} // namespace velmora
