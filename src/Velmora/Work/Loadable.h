#pragma once

#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <optional>
#include <utility>

namespace velmora {

// The state of one remote value: the last value received, whether a load runs, the last failure.
// A failure never removes a value; a cancellation is never recorded as an error.
template <class T> struct Loadable {
    std::optional<Fetched<T>> fetched;
    bool isLoading = false;
    std::optional<WeatherError> error;

    void apply(Fetched<T> result) {
        isLoading = false;
        error = result.fallbackReason;
        fetched = std::move(result);
    }

    void apply(const WeatherError& failure) {
        isLoading = false;
        if (failure.kind() != WeatherError::Kind::cancelled) {
            error = failure;
        }
    }

    const T* value() const { return fetched ? &fetched->value : nullptr; }

    bool operator==(const Loadable&) const = default;
};

} // namespace velmora
