#pragma once

#include <string>

namespace velmora {

// The time zone of every time the map page, the radar bar and the layers panel show:
// "America/New_York", or the system's zone when that name is unknown.
const std::string& mapTimeZone();

} // namespace velmora
