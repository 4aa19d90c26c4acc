#pragma once

#include <string>
#include <string_view>

namespace velmora {

// The region's zone and the fallbacks around it, in one place. ICU answers an empty or unknown
// name with its "Etc/Unknown" zone rather than failing; these tell that apart.
class TimeZones {
public:
    static constexpr std::string_view region = "America/New_York";

    // Whether the system's zone data knows `identifier`.
    static bool isKnown(std::string_view identifier);
    // The zone's own identifier when the system knows it, else the device's zone.
    static std::string knownOrDevice(std::string_view identifier);
    // "America/New_York", else the device's zone when the system has no zone of that name.
    static std::string regionOrDevice() { return knownOrDevice(region); }
};

} // namespace velmora
