/*
 * Drives a NetworkMonitor with path reports, or with the outcomes of requests when its source
 * reports no paths, and checks the online flag, the change signal and the reconnect action.
 * Reports and outcomes are applied through the Qt event loop, so a test drains the events before
 * it reads the result. Request outcomes reach the monitor through the transport that observing()
 * wraps around a scripted one.
 */
#include "Velmora/App/NetworkMonitor.h"
#include "Velmora/App/ReachabilitySource.h"
#include "Velmora/Support/QtTestApplication.h"
#include "ZodezudArir/Networking/URLError.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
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

// The monitor starts online, and only a change of state counts. In the last case the reports
// false, true, true, false, true change it four times, as the repeated true is ignored, and two of
// those changes are returns.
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
        // Handed over to the monitor; the test keeps the pointer just to emit reports.
        auto* source = new ReachabilitySource();
        NetworkMonitor monitor(source);
        int reconnects = 0;
        int changes = 0;
        monitor.setOnReconnect([&] { ++reconnects; });
        QObject::connect(&monitor, &NetworkMonitor::isOnlineChanged, [&] { ++changes; });
        for (const bool usable : c.reports) {
            // Each report is delivered before the next one is sent, so the counts follow the
            // reports one by one.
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

// No reconnect action is set, so the return from offline must not call an empty function, which
// would throw.
TEST(NetworkMonitorTests, ReturnWithoutActionOnlySetsTheFlag) {
    auto* source = new ReachabilitySource();
    NetworkMonitor monitor(source);
    emit source->pathChanged(false);
    emit source->pathChanged(true);
    test::drainEvents();
    EXPECT_TRUE(monitor.isOnline());
}

// A source like the system's when no reachability backend loads: it never says anything.
class SilentSource : public ReachabilitySource {
public:
    // This answer makes the monitor go by the outcomes of requests instead.
    bool reportsPaths() const override { return false; }
};

// Answers each send as told: a response, or a URL-loading failure with the given code.
class ScriptedTransport : public HTTPTransport {
public:
    std::optional<int> failureCode;

    Reply send(const HTTPRequest&, std::stop_token) override {
        if (failureCode) {
            throw URLError(*failureCode, "failed");
        }
        return {};
    }
};

// Without reachability reports the requests tell: not connected or an unknown host means
// offline, any response means online, and a slow or refusing server says nothing.
TEST(NetworkMonitorTests, WithoutPathReportsFollowsTheRequestsOutcomes) {
    struct Step {
        std::optional<int> failureCode;
        bool online;
    };
    // Offline after the first step, the monitor isn't brought back by the timeout or the refused
    // connection. The response in step four is the first return; two failures take it offline once
    // more, and the last response is the second return.
    const Step steps[] = {
        {URLError::cannotFindHost, false},
        {URLError::timedOut, false},
        {URLError::cannotConnectToHost, false},
        {std::nullopt, true},
        {URLError::notConnectedToInternet, false},
        {URLError::dnsLookupFailed, false},
        {std::nullopt, true},
    };
    NetworkMonitor monitor(new SilentSource());
    int reconnects = 0;
    monitor.setOnReconnect([&] { ++reconnects; });
    const auto script = std::make_shared<ScriptedTransport>();
    const auto transport = monitor.observing(script);
    for (const auto& step : steps) {
        script->failureCode = step.failureCode;
        try {
            transport->send(HTTPRequest{}, {});
        } catch (const URLError& error) {
            // The wrapper has to pass the failure on unchanged, since callers depend on its code.
            EXPECT_EQ(error.code(), *step.failureCode);
        }
        test::drainEvents();
        EXPECT_EQ(monitor.isOnline(), step.online);
    }
    EXPECT_EQ(reconnects, 2);
}

TEST(NetworkMonitorTests, PathReportsOutweighTheRequests) {
    auto* source = new ReachabilitySource();
    NetworkMonitor monitor(source);
    const auto script = std::make_shared<ScriptedTransport>();
    script->failureCode = URLError::cannotFindHost;
    // This failure turns a monitor with a silent source offline, but here the source reports paths
    // and its state stands.
    EXPECT_THROW(monitor.observing(script)->send(HTTPRequest{}, {}), URLError);
    test::drainEvents();
    EXPECT_TRUE(monitor.isOnline());
}

// A request that ends after the monitor went must not reach it.
TEST(NetworkMonitorTests, AnOutcomeAfterTheMonitorIsGoneIsDropped) {
    const auto script = std::make_shared<ScriptedTransport>();
    std::shared_ptr<HTTPTransport> transport;
    {
        NetworkMonitor monitor(new SilentSource());
        transport = monitor.observing(script);
    }
    // The transport outlives the monitor, so sending still works. Draining afterwards would run
    // anything wrongly posted to the monitor that is gone.
    EXPECT_NO_THROW(transport->send(HTTPRequest{}, {}));
    test::drainEvents();
}

} // namespace
} // namespace velmora
