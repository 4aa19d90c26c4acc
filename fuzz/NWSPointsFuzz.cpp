/*
 * Feeds raw bytes to the NWS points reader; a WeatherError is an accepted refusal, anything else
 * thrown escapes.
 */
#include "DecoderFuzz.h"
#include "ZodezudArir/Providers/NWSDecoding.h"

#include <cstddef>
#include <cstdint>

// Any bytes as the points document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    return fuzz::readDocument(data, size,
                              [](std::string_view body) { NWSDecoding::pointInfo(body); });
}
