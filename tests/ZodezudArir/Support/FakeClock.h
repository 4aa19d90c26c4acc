#pragma once

#include "ZodezudArir/Models/Date.h"

#include <functional>
#include <mutex>

namespace velmora {

// A clock that stands still until the test moves it; safe to read from any thread.
class FakeClock {
public:
    explicit FakeClock(Date start = Date(760000000)) : now_(start) {}

    Date now() const {
        std::lock_guard lock(mutex_);
        return now_;
    }
    void set(Date date) {
        std::lock_guard lock(mutex_);
        now_ = date;
    }
    void advance(double seconds) {
        std::lock_guard lock(mutex_);
        now_ += seconds;
    }
    // A clock function reading this clock; the clock must outlive it.
    std::function<Date()> function() {
        return [this] { return now(); };
    }

private:
    mutable std::mutex mutex_;
    Date now_;
};

} // namespace velmora
