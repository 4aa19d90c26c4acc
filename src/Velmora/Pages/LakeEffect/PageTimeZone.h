#pragma once

#include <string>

namespace velmora {

// The zone every time of the lake-effect page is written in: "America/New_York", or the
// device's zone when the system has no zone of that name.
std::string pageTimeZone();

} // namespace velmora
