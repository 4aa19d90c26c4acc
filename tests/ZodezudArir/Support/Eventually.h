#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace velmora {

// Whether `condition` holds within about ten seconds, asked every millisecond.
inline bool eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 10000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace velmora
