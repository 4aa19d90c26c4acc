#pragma once

#include "ZodezudArir/Models/DataSource.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <optional>
#include <type_traits>
#include <utility>

namespace velmora {

// A fetched value with when it was received, from where, and, for a saved copy shown after a
// failure, that failure.
template <class T> struct Fetched {
    T value;
    Date fetchedAt;
    DataSource source = DataSource::nws;
    std::optional<WeatherError> fallbackReason;

    bool isFallback() const { return fallbackReason.has_value(); }

    bool operator==(const Fetched&) const = default;

    // Transforms the value, keeping time, source and fallback reason; a throwing transform
    // passes its exception on.
    template <class F> auto map(F&& transform) const {
        using U = std::decay_t<std::invoke_result_t<F, const T&>>;
        return Fetched<U>{std::forward<F>(transform)(value), fetchedAt, source, fallbackReason};
    }
};

} // namespace velmora
