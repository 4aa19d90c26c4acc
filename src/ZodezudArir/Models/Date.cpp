/*
 * Reads the system clock and converts its nanosecond count to fractional seconds on the 2001-based
 * scale.
 */
#include "ZodezudArir/Models/Date.h"

#include <chrono>

namespace velmora {

Date Date::now() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
    return fromUnixSeconds(static_cast<double>(sinceEpoch.count()) / 1e9);
}

} // namespace velmora
