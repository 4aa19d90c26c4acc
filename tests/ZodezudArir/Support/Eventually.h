#pragma once

#include <chrono>
#include <functional>
#include <thread>

namespace velmora {

// Whether `condition` holds within about `limit`, asked every millisecond.
inline bool eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    for (auto i = limit.count(); i > 0; --i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace velmora
