#include "DecoderFuzz.h"
#include "ZodezudArir/Providers/NWSDecoding.h"

#include <cstddef>
#include <cstdint>

using velmora::NWSDecoding::productList;
using velmora::NWSDecoding::productText;

// Any bytes as a product list and as one product document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    velmora::fuzz::readDocument(data, size, [](std::string_view body) { productList(body); });
    return velmora::fuzz::readDocument(data, size,
                                       [](std::string_view body) { productText(body); });
}
