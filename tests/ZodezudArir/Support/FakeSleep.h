#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <stop_token>
#include <vector>

namespace velmora {

// A sleep that records each requested delay and returns at once, or, while held, waits until
// released. Like the real sleep it throws CancellationError when the stop token is triggered.
class FakeSleep {
public:
    void operator()(double seconds, std::stop_token stop);
    // A sleep function calling this object; the object must outlive it.
    std::function<void(double, std::stop_token)> function();

    void hold();
    void release();
    // Waits (up to a few seconds) until at least `count` sleeps have begun.
    bool waitForSleeps(std::size_t count) const;
    std::vector<double> delays() const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    bool held_ = false;
    std::vector<double> delays_;
};

} // namespace velmora
