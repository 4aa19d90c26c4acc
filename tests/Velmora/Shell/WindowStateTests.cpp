/*
 * Checks WindowState::clampedFrame against one screen with a table of frames, each paired with the
 * exact rectangle it must come back as.
 */
#include "Velmora/Shell/WindowState.h"

#include <QRect>
#include <gtest/gtest.h>
#include <limits>

namespace velmora {
namespace {

TEST(WindowState, AFrameIsShrunkAndMovedOnlyAsFarAsTheScreenNeeds) {
    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    // The top edge is at 30, so a clamp that assumed a zero origin would fail. The exclusive right
    // and bottom limits are 1600 and 1000: a 1200 by 700 frame fits at most at x 400, y 300.
    const QRect screen(0, 30, 1600, 970);
    struct Case {
        const char* name;
        QRect frame;
        QRect kept;
    };
    const Case cases[] = {
        {"inside", QRect(100, 100, 1200, 700), QRect(100, 100, 1200, 700)},
        {"filling it", screen, screen},
        {"larger than it", QRect(0, 0, 99999, 99999), screen},
        {"past its right and bottom", QRect(1000, 900, 1200, 700), QRect(400, 300, 1200, 700)},
        {"above and left of it", QRect(-5000, -5000, 1200, 700), QRect(0, 30, 1200, 700)},
        {"at the largest position", QRect(QPoint(most - 1199, most - 699), QPoint(most, most)),
         QRect(400, 300, 1200, 700)},
        {"across every int", QRect(QPoint(least, least), QPoint(most, most)), screen},
        {"with its edges crossed", QRect(QPoint(500, 500), QPoint(100, 100)),
         QRect(500, 500, 1, 1)},
    };
    for (const Case& c : cases) {
        // The name identifies the failing row, and EXPECT lets later rows still run.
        EXPECT_EQ(WindowState::clampedFrame(c.frame, screen), c.kept) << c.name;
    }
}

} // namespace
} // namespace velmora
