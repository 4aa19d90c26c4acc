#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Providers/PhotonGeocoder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Any bytes as the geocoder's answer to a place search. It may only be refused with the
// WeatherError the search shows; every other exception escapes and libFuzzer reports it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velmora;
    try {
        PhotonGeocoder::decode(std::vector<std::uint8_t>(data, data + size));
    } catch (const WeatherError&) {
    }
    return 0;
}
