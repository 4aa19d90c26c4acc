#pragma once

#include "ZodezudArir/Models/WeatherError.h"

#include <exception>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace velmora {

// Failures show their title and detail rather than their bytes.
inline void PrintTo(const WeatherError& error, std::ostream* out) {
    *out << error.title() << ": " << error.detail();
}

// The WeatherError that `call` throws; none when it returns. Any other exception fails the test.
template <class Call> std::optional<WeatherError> weatherErrorOf(Call&& call) {
    try {
        call();
    } catch (const WeatherError& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "unexpected exception: " << other.what();
    }
    return std::nullopt;
}

} // namespace velmora
