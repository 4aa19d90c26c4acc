/*
 * Checks how a wind direction is judged against the long axis of Lake Erie or Lake Ontario. The
 * direction is compared with the lake's aligned wind as an angle of 0 to 180 degrees, the angle
 * picks one of four alignments, and the alignment picks the sentence shown to the reader. The
 * tests cover the axes themselves, typical winds, the exact bounds between alignments, directions
 * outside 0 to 360, and values that are not finite.
 */
#include "ZodezudArir/Models/Angle.h"
#include "ZodezudArir/Models/LakeAxis.h"

#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace {

using enum LakeAxisAlignment;

TEST(LakeAxisTests, LakesInOrderWithNamesAndAxes) {
    EXPECT_EQ(allLakeAxes, (std::array{LakeAxis::erie, LakeAxis::ontario}));
    EXPECT_EQ(name(LakeAxis::erie), "Lake Erie");
    EXPECT_EQ(name(LakeAxis::ontario), "Lake Ontario");
    // The sentences tested below show these axes rounded to whole degrees, 251° and 256°, so a
    // change here can alter the text as well.
    EXPECT_NEAR(alignedWindFromDegrees(LakeAxis::erie), 251.3462, 5e-4);
    EXPECT_NEAR(alignedWindFromDegrees(LakeAxis::ontario), 255.8583, 5e-4);
    for (const auto lake : allLakeAxes) {
        EXPECT_EQ(lakeAxisFromRaw(rawValue(lake)), lake);
    }
    EXPECT_EQ(rawValue(offshoreOfWNY), "offshoreOfWNY");
    EXPECT_EQ(lakeAxisAlignmentFromRaw("alongAxis"), alongAxis);
    EXPECT_EQ(lakeAxisFromRaw("Erie"), std::nullopt);
}

// A wind direction with its expected angle to the axis, alignment and sentence. The sentence is
// null in tables whose test does not compare it.
struct WindCase {
    double windFrom;
    double difference;
    LakeAxisAlignment alignment;
    const char* sentence;
};

TEST(LakeAxisTests, ErieAlignmentsAndSentences) {
    const WindCase cases[] = {
        {250, 1.35, alongAxis,
         "A west-southwest wind blows along Lake Erie's length (axis ≈ 251°), giving the "
         "longest path over open water."},
        {270, 18.65, alongAxis,
         "A west wind blows along Lake Erie's length (axis ≈ 251°), giving the longest path "
         "over open water."},
        {230, 21.35, oblique,
         "A southwest wind crosses Lake Erie at an angle to its length (axis ≈ 251°)."},
        {300, 48.65, oblique,
         "A west-northwest wind crosses Lake Erie at an angle to its length (axis ≈ 251°)."},
        {200, 51.35, across,
         "A south-southwest wind blows across Lake Erie, well off its length (axis ≈ 251°)."},
        {0, 108.65, across,
         "A north wind blows across Lake Erie, well off its length (axis ≈ 251°)."},
        {120, 131.35, offshoreOfWNY,
         "A east-southeast wind blows from the east end of Lake Erie toward the west, away "
         "from Western New York."},
        {70, 178.65, offshoreOfWNY,
         "A east-northeast wind blows from the east end of Lake Erie toward the west, away "
         "from Western New York."},
    };
    const double axis = alignedWindFromDegrees(LakeAxis::erie);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windFrom);
        // The angle is taken the shorter way round: a wind from 0° is 251.35° from the axis one
        // way and 108.65° the other, so 108.65 is expected. The table holds two decimals, which is
        // why the tolerance is 0.005.
        EXPECT_NEAR(Angle::difference(c.windFrom, axis), c.difference, 0.005);
        EXPECT_EQ(alignment(LakeAxis::erie, c.windFrom), c.alignment);
        EXPECT_EQ(describe(LakeAxis::erie, c.windFrom), c.sentence);
    }
}

TEST(LakeAxisTests, BoundsAreInclusive) {
    const double axis = alignedWindFromDegrees(LakeAxis::erie);
    // Up to 20° counts as along the axis, up to 50° as oblique, and 130° or more as offshore; what
    // lies between is across. The sign of the offset does not matter. An offset of 180 takes the
    // direction past 360°, so the angle must wrap.
    const struct {
        double offset;
        LakeAxisAlignment alignment;
    } cases[] = {{20, alongAxis},  {20.01, oblique},      {-50, oblique},      {50.01, across},
                 {129.99, across}, {-130, offshoreOfWNY}, {180, offshoreOfWNY}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // axis + offset lands exactly on the bound for these offsets, so the bound itself counts.
        EXPECT_EQ(alignment(LakeAxis::erie, axis + c.offset), c.alignment);
    }
}

TEST(LakeAxisTests, OntarioAlignments) {
    // The directions -110, 250 and 610 differ by full turns and must give the same angle, 5.86°,
    // and the same alignment.
    const WindCase cases[] = {
        {290, 34.14, oblique, nullptr},   {120, 135.86, offshoreOfWNY, nullptr},
        {180, 75.86, across, nullptr},    {250, 5.86, alongAxis, nullptr},
        {-110, 5.86, alongAxis, nullptr}, {610, 5.86, alongAxis, nullptr}};
    const double axis = alignedWindFromDegrees(LakeAxis::ontario);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windFrom);
        EXPECT_NEAR(Angle::difference(c.windFrom, axis), c.difference, 0.005);
        EXPECT_EQ(alignment(LakeAxis::ontario, c.windFrom), c.alignment);
    }
    EXPECT_EQ(describe(LakeAxis::ontario, -110), describe(LakeAxis::ontario, 250));
    EXPECT_EQ(describe(LakeAxis::ontario, 250),
              "A west-southwest wind blows along Lake Ontario's length (axis ≈ 256°), giving "
              "the longest path over open water.");
}

TEST(LakeAxisTests, NonFiniteDirectionLiesAcross) {
    // NaN makes every ordered comparison false, so the outcome could hinge on how the bounds are
    // tested. Across is the fixed answer, and infinity shares it.
    for (const double direction :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(alignment(LakeAxis::erie, direction), across);
        EXPECT_EQ(alignment(LakeAxis::ontario, direction), across);
    }
}

} // namespace
} // namespace velmora
