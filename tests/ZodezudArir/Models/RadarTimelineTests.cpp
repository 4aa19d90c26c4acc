/*
 * Checks which radar times are chosen as animation frames, and the timeline that holds the offered
 * times and the chosen frames. Selection starts at the newest time and walks back, keeping a time
 * when it is far enough from the last one kept, until the window ends; the result is ascending and
 * free of duplicates. The input may come in any order and may hold dates that are not finite.
 */
#include "ZodezudArir/Models/RadarTimeline.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <unordered_set>

namespace velmora {
namespace {

const Date newest(757382400); // 2025-01-01T00:00:00Z

// `count` dates `step` seconds apart, ending at `newest`, ascending.
std::vector<Date> steps(int count, double step) {
    std::vector<Date> dates;
    for (int i = count - 1; i >= 0; --i) {
        dates.push_back(newest - i * step);
    }
    return dates;
}

// The defaults are a window of one hour and a spacing of five minutes. Taking the dates by value
// leaves the caller's list intact for a second call.
std::vector<Date> select(std::vector<Date> dates, double window = 3600, double spacing = 300) {
    return RadarTimeline::selectFrames(std::move(dates), window, spacing);
}

TEST(RadarTimelineTests, EmptyAndSingleDates) {
    EXPECT_TRUE(select({}).empty());
    EXPECT_EQ(select({newest}), std::vector<Date>{newest});
    EXPECT_EQ(select({newest, newest, newest - 300, newest - 300}),
              (std::vector<Date>{newest - 300, newest}));
}

TEST(RadarTimelineTests, FiveMinuteStepsGiveThirteenFramesBackToTheWindowEdge) {
    // Twenty steps reach back 5700 s, but the window ends at 3600 s. That leaves 3600 / 300 = 12
    // steps plus the newest, and the date exactly on the edge is kept.
    const auto frames = select(steps(20, 300));
    ASSERT_EQ(frames.size(), 13u);
    EXPECT_EQ(frames.front(), newest - 3600);
    EXPECT_EQ(frames, steps(13, 300));
}

TEST(RadarTimelineTests, SpacingIsMeasuredFromTheLastChosenFrame) {
    struct Case {
        const char* name;
        double step;
        std::vector<Date> expected;
    };
    // A gap of 299 s still passes for the spacing of 300, but 298.9 s does not. With 120 s steps,
    // gaps of 120 and 240 are too short and 360 is taken, so 3600 / 360 + 1 = 11 frames remain.
    // With 298 s steps every second time is taken, 596 s apart, and six such gaps fit in the hour.
    const Case cases[] = {
        {"120 s steps give every third time", 120, steps(11, 360)},
        {"299 s steps are all within the tolerance", 299, steps(13, 299)},
        {"298 s steps give every second time", 298, steps(7, 596)},
        {"298.9 s is below the tolerance", 298.9, steps(7, 597.8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(select(steps(40, c.step)), c.expected);
    }
}

TEST(RadarTimelineTests, ZeroWindowKeepsOnlyTheNewest) {
    EXPECT_EQ(select(steps(10, 300), 0), std::vector<Date>{newest});
}

TEST(RadarTimelineTests, InputOrderDoesNotMatter) {
    auto dates = steps(30, 120);
    const auto sorted = select(dates);
    // The fixed seed gives the same shuffle on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::shuffle(dates.begin(), dates.end(), random);
    dates.push_back(dates.front());
    EXPECT_EQ(select(dates), sorted);
}

TEST(RadarTimelineTests, NonFiniteInputsNeverStopTheSelection) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    auto dates = steps(13, 300);
    // NaN breaks the ordering that sorting relies on, and an infinite date would count as the
    // newest and push the real ones out of the window. Such dates must be dropped before either
    // can happen.
    dates.insert(dates.begin() + 3, Date(nan));
    dates.insert(dates.begin() + 7, Date(infinity));
    dates.push_back(Date(-infinity));
    EXPECT_EQ(select(dates), steps(13, 300));
    // A window or spacing of NaN leaves just the newest date, while an infinite window sets no
    // limit.
    EXPECT_EQ(select(steps(5, 300), nan), std::vector<Date>{newest});
    EXPECT_EQ(select(steps(5, 300), 3600, nan), std::vector<Date>{newest});
    EXPECT_EQ(select(steps(5, 300), infinity), steps(5, 300));
    EXPECT_TRUE(select({Date(nan)}).empty());
}

TEST(RadarTimelineTests, LatestReadsTheOfferedTimes) {
    // The first argument is the offered times and the second the frames, so a timeline with frames
    // but no offered times has no latest.
    EXPECT_EQ(RadarTimeline({}, {newest}).latest(), std::nullopt);
    EXPECT_EQ(RadarTimeline(steps(3, 300), {}).latest(), newest);
}

TEST(RadarTimelineTests, EqualityAndHashingFollowOrder) {
    const RadarTimeline timeline{steps(3, 300), {newest}};
    auto reversed = timeline;
    std::reverse(reversed.available.begin(), reversed.available.end());
    EXPECT_NE(timeline, reversed);
    // Passing the frames first swaps the two lists. The same dates in other roles must not compare
    // equal.
    const RadarTimeline moved{timeline.frames, timeline.available};
    EXPECT_NE(timeline, moved);
    std::unordered_set<RadarTimeline> set{timeline, timeline, reversed, moved, RadarTimeline{}};
    EXPECT_EQ(set.size(), 4u);
}

} // namespace
} // namespace velmora
