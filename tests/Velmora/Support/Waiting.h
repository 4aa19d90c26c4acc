#pragma once

#include "Velmora/Support/AppModelHarness.h"

#include <functional>

namespace velmora::test {

// Lets the model's work come to rest, then tells whether `done` holds.
inline bool settleUntil(AppModelHarness& harness, const std::function<bool()>& done) {
    return harness.settle() && done();
}

// Lets the model's work come to rest, then tells whether no call of the fake operation waits for
// its answer any more.
template <class Call> bool waitUntilAnswered(AppModelHarness& harness, const Call& call) {
    return harness.settle() && call.waitingCount() == 0;
}

// Lets the model's work come to rest, then tells whether the fake operation has been called
// exactly `count` times: a call beyond a limit would have been made by then.
template <class Call>
bool callsStayAt(AppModelHarness& harness, const Call& call, std::size_t count) {
    return harness.settle() && call.callCount() == count;
}

} // namespace velmora::test
