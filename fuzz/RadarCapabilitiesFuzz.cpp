#include "ZodezudArir/Analysis/RadarCapabilities.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void requireUniqueAscending(const std::vector<velmora::Date>& dates) {
    if (std::adjacent_find(dates.begin(), dates.end(), [](velmora::Date a, velmora::Date b) {
            return !(a < b);
        }) != dates.end()) {
        std::abort();
    }
}

} // namespace

// Any bytes are a capabilities document and a time list: neither reader may crash, and both
// must give unique dates in ascending order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    requireUniqueAscending(velmora::RadarCapabilities::times(text, "conus_bref_qcd"));
    requireUniqueAscending(velmora::RadarCapabilities::parseTimeList(text));
    return 0;
}
