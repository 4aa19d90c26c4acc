#pragma once

#include "Velmora/Support/AppModelHarness.h"

#include <chrono>
#include <functional>
#include <thread>

namespace velmora::test {

// Runs what the workers post until `done` holds; false when it still doesn't after a few
// seconds.
inline bool settleUntil(AppModelHarness& harness, const std::function<bool()>& done) {
    for (int tries = 0; tries < 500; ++tries) {
        harness.queue->drain();
        if (done()) {
            return true;
        }
        harness.queue->waitForPosted(1, std::chrono::milliseconds(10));
    }
    return false;
}

// Waits until no call of the fake operation waits for its answer any more.
template <class Call> bool waitUntilAnswered(const Call& call) {
    for (int tries = 0; tries < 500; ++tries) {
        if (call.waitingCount() == 0) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Waits until the fake operation has been called `count` times and checks that it stays there
// for a moment, long enough for a call beyond a limit to show.
template <class Call> bool callsStayAt(const Call& call, std::size_t count) {
    if (!call.waitForCalls(count)) {
        return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return call.callCount() == count;
}

} // namespace velmora::test
