#pragma once

#include <stdexcept>
#include <stop_token>

namespace velmora {

// Thrown when the task's stop token was triggered. Distinct from WeatherError::cancelled,
// which only the application makes when it turns a cancellation into a value to show.
class CancellationError : public std::runtime_error {
public:
    CancellationError() : std::runtime_error("cancelled") {}

    static void throwIfRequested(const std::stop_token& stop) {
        if (stop.stop_requested()) {
            throw CancellationError();
        }
    }
};

} // namespace velmora
