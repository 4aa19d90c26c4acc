/*
 * Checks at which age each kind of data is rated aging or stale, and how long a cached response
 * may be used. Ages are subtracted from one fixed time, so the results do not depend on the clock.
 */
#include "ZodezudArir/Models/DataKind.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

struct FreshnessCase {
    DataKind kind;
    double age;
    Freshness expected;
};

TEST(DataKindTests, freshnessAtAndAroundTheThresholds) {
    // Ages are in seconds, and a limit belongs to the worse rating: an observation is fresh at
    // 4499 and aging at 4500. A negative age, from a time ahead of now, counts as fresh.
    const std::vector<FreshnessCase> cases = {
        {DataKind::observation, 4499, Freshness::fresh},
        {DataKind::observation, 4500, Freshness::aging},
        {DataKind::observation, 8999.9, Freshness::aging},
        {DataKind::observation, 9000, Freshness::stale},
        {DataKind::forecast, 43199, Freshness::aging},
        {DataKind::forecast, 43200, Freshness::stale},
        {DataKind::alerts, 299, Freshness::fresh},
        {DataKind::radar, 1800, Freshness::stale},
        {DataKind::stormReports, 1800, Freshness::aging},
        {DataKind::observation, -100000, Freshness::fresh},
    };
    const Date now(758578020);
    for (const auto& item : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(item.kind) << " " << item.age);
        EXPECT_EQ(freshness(item.kind, now - item.age, now), item.expected);
    }
}

TEST(DataKindTests, aCachedResponseNeverOutlivesOneRefreshInterval) {
    for (const auto kind : allDataKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // An entry that lived for a whole interval could still answer the next refresh, which
        // would then bring nothing new.
        EXPECT_LT(cacheMaxAge(kind), refreshInterval(kind));
        EXPECT_LT(thresholds(kind).aging, thresholds(kind).stale);
    }
    EXPECT_EQ(cacheMaxAge(DataKind::forecast), 1500);
    EXPECT_EQ(cacheMaxAge(DataKind::observation), 540);
}

TEST(DataKindTests, freshnessRawValuesAndOrder) {
    EXPECT_EQ(freshnessFromRaw(1), Freshness::aging);
    // Numbers outside the enum give nullopt and are not cast to a value without a name.
    EXPECT_EQ(freshnessFromRaw(3), std::nullopt);
    EXPECT_EQ(freshnessFromRaw(-1), std::nullopt);
    EXPECT_LT(Freshness::fresh, Freshness::aging);
    EXPECT_LT(Freshness::aging, Freshness::stale);
    EXPECT_EQ(label(Freshness::fresh), "Current");
}

} // namespace
} // namespace velmora
