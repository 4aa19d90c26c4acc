#pragma once

#include <atomic>
#include <functional>
#include <memory>

namespace velmora {

// A delayed call that can still be called off before it runs.
class PendingCall {
public:
    void cancel() { cancelled_.store(true); }
    bool isCancelled() const { return cancelled_.load(); }

private:
    std::atomic<bool> cancelled_{false};
};

// The way work reaches the GUI thread. The application posts through Qt's event loop; tests use a
// queue they drain by hand, with a clock they move forward, so nothing in them sleeps.
class MainQueue {
public:
    virtual ~MainQueue() = default;

    // Runs `work` on the GUI thread after the current call has returned. Callable from any thread.
    virtual void post(std::function<void()> work) = 0;

    // Runs `work` on the GUI thread once `seconds` have passed on the steady clock, unless the
    // returned call is cancelled first. Called on the GUI thread only.
    virtual std::shared_ptr<PendingCall> postAfter(double seconds, std::function<void()> work) = 0;

    // Seconds on the steady clock, for intervals that must not follow changes of the wall clock.
    virtual double steadySeconds() const = 0;
};

} // namespace velmora
