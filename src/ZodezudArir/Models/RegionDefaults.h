#pragma once

#include "ZodezudArir/Models/Coordinate.h"

namespace velmora {

// The home region's defaults, in one table: where the map starts and what "Show Western New
// York" shows, and the span shown around one place.
struct RegionDefaults {
    static constexpr Coordinate center{42.75, -78.75};
    // The region's extent in degrees of latitude and of longitude.
    static constexpr double latitudeSpan = 2.6;
    static constexpr double longitudeSpan = 3.4;
    // The span in degrees shown around a single place.
    static constexpr double placeSpan = 0.9;
};

} // namespace velmora
