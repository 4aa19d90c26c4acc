/*
 * Checks when a refresh counts as due, using made-up dates in place of the real clock. A key that
 * was never stamped is due at once; taking or stamping it starts its interval, and clearing makes
 * it due again. Places are stamped by id, separately from the shared keys.
 */
#include "Velmora/App/RefreshSchedule.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Shared = RefreshSchedule::Shared;

TEST(RefreshScheduleTests, KeysFallDueAtExactlyTheirIntervalAndNotBefore) {
    struct Case {
        Shared kind;
        double interval;
    };
    const Date start(760000000);
    for (const Case& c : {Case{Shared::regionalAlerts, 120}, Case{Shared::stormReports, 900},
                          Case{Shared::radar, 120}, Case{Shared::regional, 600}}) {
        RefreshSchedule schedule;
        EXPECT_TRUE(schedule.takeIfDue(c.kind, start));
        // The take above returned true and also stamped the key, so at 119.999 of 120 seconds it
        // is refused.
        EXPECT_FALSE(schedule.takeIfDue(c.kind, start + c.interval - 0.001));
        EXPECT_TRUE(schedule.isDue(c.kind, start + c.interval));
        // A stamp in the future is fresh until the clock has passed it by the interval.
        schedule.stamp(c.kind, start + 3600);
        EXPECT_FALSE(schedule.isDue(c.kind, start + c.interval));
        schedule.clear();
        // One second is far short of the intervals tested here, so it is the clearing that makes
        // the key due.
        EXPECT_TRUE(schedule.isDue(c.kind, start + 1));
    }
}

TEST(RefreshScheduleTests, APlaceFallsDueByItsAlertsEveryTwoMinutes) {
    const Date start(760000000);
    const Uuid place = Uuid::random();
    const Uuid other = Uuid::random();
    RefreshSchedule schedule;
    EXPECT_TRUE(schedule.isPlaceDue(place, start));
    schedule.stampPlace(place, start);
    EXPECT_FALSE(schedule.isPlaceDue(place, start + 119));
    EXPECT_TRUE(schedule.isPlaceDue(place, start + 120));
    EXPECT_TRUE(schedule.isPlaceDue(other, start + 1));
    // The places' stamps are apart from the shared ones.
    EXPECT_TRUE(schedule.isDue(Shared::regionalAlerts, start));
}

} // namespace
} // namespace velmora
