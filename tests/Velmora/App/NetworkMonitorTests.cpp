#include "Velmora/App/NetworkMonitor.h"
#include "Velmora/App/ReachabilitySource.h"
#include "Velmora/Support/QtTestApplication.h"

#include <gtest/gtest.h>
#include <vector>

namespace velmora {
namespace {

struct PathCase {
    const char* name;
    std::vector<bool> reports;
    bool online;
    int reconnects;
    int changes;
};

TEST(NetworkMonitorTests, FollowsPathReports) {
    const PathCase cases[] = {
        {"usable at launch", {true}, true, 0, 0},
        {"no network at launch, then back", {false, true}, true, 1, 2},
        {"repeat of the current state", {false, false, false}, false, 0, 1},
        {"drop alone", {false}, false, 0, 1},
        {"drop and return twice", {false, true, true, false, true}, true, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* source = new ReachabilitySource();
        NetworkMonitor monitor(source);
        int reconnects = 0;
        int changes = 0;
        monitor.setOnReconnect([&] { ++reconnects; });
        QObject::connect(&monitor, &NetworkMonitor::isOnlineChanged, [&] { ++changes; });
        for (const bool usable : c.reports) {
            emit source->pathChanged(usable);
            test::drainEvents();
        }
        EXPECT_EQ(monitor.isOnline(), c.online);
        EXPECT_EQ(reconnects, c.reconnects);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST(NetworkMonitorTests, ReportIsAppliedOnlyAfterTheCallerReturns) {
    auto* source = new ReachabilitySource();
    NetworkMonitor monitor(source);
    emit source->pathChanged(false);
    EXPECT_TRUE(monitor.isOnline());
    test::drainEvents();
    EXPECT_FALSE(monitor.isOnline());
}

TEST(NetworkMonitorTests, ReturnWithoutActionOnlySetsTheFlag) {
    auto* source = new ReachabilitySource();
    NetworkMonitor monitor(source);
    emit source->pathChanged(false);
    emit source->pathChanged(true);
    test::drainEvents();
    EXPECT_TRUE(monitor.isOnline());
}

} // namespace
} // namespace velmora
