#pragma once

#include "ZodezudArir/Models/PointInfo.h"

namespace velmora {

// The NWS point of Buffalo, NY as its points document gives it, without the optional fields.
inline PointInfo buffaloPoint() {
    return PointInfo{.office = "BUF",
                     .gridX = 35,
                     .gridY = 47,
                     .forecastURL = "https://api.weather.gov/gridpoints/BUF/35,47/forecast",
                     .hourlyForecastURL =
                         "https://api.weather.gov/gridpoints/BUF/35,47/forecast/hourly",
                     .gridDataURL = "https://api.weather.gov/gridpoints/BUF/35,47",
                     .stationsURL = "https://api.weather.gov/gridpoints/BUF/35,47/stations",
                     .timeZoneIdentifier = "America/New_York"};
}

} // namespace velmora
