#pragma once

#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Work/WorkerPool.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>

namespace velmora::test {

// Runs what the workers post until every task of `workers` has ended or waits for the test (the
// `stuck` calls: blocked until the test answers them), and nothing is left on the main queue.
// False, and a test failure, when that does not happen within a generous bound.
inline bool settleWork(ManualQueue& queue, const WorkerPool& workers,
                       const std::function<std::size_t()>& stuck = {}) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
        queue.drain();
        // Stuck calls first: a call stuck now stays stuck until the test acts, so a running count
        // read after it that equals it means every running task waits for the test.
        const std::size_t waiting = stuck ? stuck() : 0;
        if (workers.queuedCount() == 0 && workers.runningCount() == waiting &&
            queue.pendingCount() == 0) {
            return true;
        }
        if (Clock::now() > deadline) {
            ADD_FAILURE() << "The background work did not come to rest";
            return false;
        }
        queue.waitForPosted(1, std::chrono::milliseconds(1));
    }
}

} // namespace velmora::test
