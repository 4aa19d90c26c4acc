/*
 * Checks that a wind arrow turns to where the wind blows while its accessible name says where it
 * comes from, and that a missing direction keeps the widget's size.
 */
#include "Velmora/Components/WindArrow.h"
#include "Velmora/Support/QtTestApplication.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// The rotation is the direction plus 180, wrapped at 360: 270 gives 450, so 90. Names use sectors
// of 22.5 degrees centred on their point: 11.25 lies on the border and goes to north-northeast,
// while 359.9 wraps round to north.
TEST(WindArrowTests, PointsWithTheWindAndSpeaksWhereItComesFrom) {
    struct Case {
        double fromDegrees;
        double rotation;
        const char* spoken;
    };
    const Case cases[] = {
        {0, 180, "Wind from the north"}, // points down
        {270, 90, "Wind from the west"}, // points right
        {359.9, 179.9, "Wind from the north"},
        {11.25, 191.25, "Wind from the north-northeast"},
        {247.5, 67.5, "Wind from the west-southwest"},
        {180, 0, "Wind from the south"}, // points up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spoken);
        WindArrow arrow({.fromDegrees = c.fromDegrees, .size = 12});
        ASSERT_TRUE(arrow.rotation().has_value());
        EXPECT_NEAR(*arrow.rotation(), c.rotation, 1e-9);
        EXPECT_EQ(arrow.accessibleName(), QString::fromLatin1(c.spoken));
    }
}

TEST(WindArrowTests, MissingDirectionShowsTheDottedCircleInTheSameFrame) {
    WindArrow arrow({.fromDegrees = 90, .size = 11});
    EXPECT_EQ(arrow.size(), QSize(15, 15));
    arrow.setContent({.fromDegrees = std::nullopt, .size = 11});
    EXPECT_EQ(arrow.rotation(), std::nullopt);
    EXPECT_EQ(arrow.accessibleName(), QStringLiteral("Wind direction not reported"));
    EXPECT_EQ(arrow.size(), QSize(15, 15));
}

} // namespace
} // namespace velmora
