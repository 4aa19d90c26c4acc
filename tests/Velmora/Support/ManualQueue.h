#pragma once

#include "Velmora/Work/MainQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

namespace velmora::test {

// A main queue the test drives: posted work waits until `drain()`, delayed work until `advance()`
// moves the virtual steady clock past its time. Works posted from worker threads are collected too.
class ManualQueue : public MainQueue {
public:
    void post(std::function<void()> work) override;
    std::shared_ptr<PendingCall> postAfter(double seconds, std::function<void()> work) override;
    double steadySeconds() const override;

    // Runs posted work, including work posted meanwhile, until none is left. Returns how many ran.
    int drain();
    // Moves the steady clock forward, running delayed work that falls due in time order (and
    // draining after each).
    void advance(double seconds);
    // Blocks until at least `count` works are waiting to be drained, or the time-out passes.
    bool waitForPosted(std::size_t count,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));
    std::size_t pendingCount() const;
    std::size_t delayedCount() const;

private:
    struct Delayed {
        double due;
        long order;
        std::shared_ptr<PendingCall> pending;
        std::function<void()> work;
    };

    mutable std::mutex mutex_;
    std::condition_variable_any posted_;
    std::deque<std::function<void()>> queue_;
    std::vector<Delayed> delayed_;
    double now_ = 1000.0;
    long order_ = 0;
};

} // namespace velmora::test
