#pragma once

#include "ZodezudArir/Models/WeatherError.h"

#include <gtest/gtest.h>
#include <string>

namespace velmora {

// The phrase of the WeatherError::decoding that `read` throws. Any other outcome fails the test
// and gives an empty phrase.
template <class Read> std::string decodingFailure(Read&& read) {
    try {
        read();
    } catch (const WeatherError& error) {
        EXPECT_EQ(error.kind(), WeatherError::Kind::decoding) << error.detail();
        return error.text();
    }
    ADD_FAILURE() << "the document was read without an error";
    return {};
}

} // namespace velmora
