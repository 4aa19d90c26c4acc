/*
 * Records sleeps and holds them back under one mutex and one condition variable, which serves both
 * the held sleepers and the test waiting for sleeps to begin.
 */
#include "ZodezudArir/Support/FakeSleep.h"

#include "ZodezudArir/Models/CancellationError.h"

#include <chrono>

namespace velmora {

void FakeSleep::operator()(double seconds, std::stop_token stop) {
    std::unique_lock lock(mutex_);
    delays_.push_back(seconds);
    // Wakes waitForSleeps() before blocking, so a held sleep already counts as begun.
    changed_.notify_all();
    changed_.wait(lock, stop, [this] { return !held_; });
    // The wait also ends on a stop request, and doesn't block at all when nothing is held, so
    // cancellation is checked in either case.
    CancellationError::throwIfRequested(stop);
}

std::function<void(double, std::stop_token)> FakeSleep::function() {
    return [this](double seconds, std::stop_token stop) { (*this)(seconds, std::move(stop)); };
}

void FakeSleep::hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void FakeSleep::release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

bool FakeSleep::waitForSleeps(std::size_t count) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return delays_.size() >= count; });
}

std::vector<double> FakeSleep::delays() const {
    std::lock_guard lock(mutex_);
    return delays_;
}

} // namespace velmora
