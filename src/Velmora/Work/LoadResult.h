#pragma once

#include "Velmora/Work/LoadError.h"
#include "Velmora/Work/Loadable.h"
#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <exception>
#include <utility>
#include <variant>

namespace velmora {

// What one provider request gave: its value, or the error shown to users.
template <class Value> using RequestOutcome = std::variant<Value, WeatherError>;
// The result of a load into a Loadable.
template <class T> using LoadResult = RequestOutcome<Fetched<T>>;

// Runs one provider request; whatever it throws becomes a WeatherError.
template <class Request> auto requestOutcome(Request&& request) {
    using Outcome = RequestOutcome<decltype(request())>;
    try {
        return Outcome(std::forward<Request>(request)());
    } catch (...) {
        return Outcome(weatherError(std::current_exception()));
    }
}

template <class T> void apply(Loadable<T>& loadable, const LoadResult<T>& result) {
    std::visit([&loadable](const auto& value) { loadable.apply(value); }, result);
}

} // namespace velmora
