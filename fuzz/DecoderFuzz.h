#pragma once

#include "ZodezudArir/Models/WeatherError.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora::fuzz {

// Hands any bytes to an NWS document reader. A reader may only refuse a document with its
// WeatherError; every other exception escapes and libFuzzer reports it, as it does a crash.
template <class Read> int readDocument(const std::uint8_t* data, std::size_t size, Read read) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    try {
        read(body);
    } catch (const WeatherError&) {
    }
    return 0;
}

} // namespace velmora::fuzz
