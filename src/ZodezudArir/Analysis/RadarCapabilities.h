#pragma once

#include "ZodezudArir/Models/Date.h"

#include <string_view>
#include <vector>

// Reads the times that one layer of an OGC WMS GetCapabilities document offers. Nothing here
// touches the network or fails: an unreadable document gives no times.
namespace velmora::RadarCapabilities {

// The times of `layer`'s time dimension, unique and ascending. When the layer has none, a
// dimension its parent layer passes down serves, and when the layer is missing, the document's
// first time dimension. External entities and DTDs are never loaded.
std::vector<Date> times(std::string_view capabilities, std::string_view layer);

// A WMS time value: a comma-separated list of instants and of start/end/period ranges, unique
// and ascending. Unreadable items are skipped; ranges stop adding once 2000 dates are listed.
std::vector<Date> parseTimeList(std::string_view text);

} // namespace velmora::RadarCapabilities
