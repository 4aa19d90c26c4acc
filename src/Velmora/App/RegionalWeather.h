#pragma once

#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/GridForecast.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <optional>
#include <vector>

namespace velmora {

// The data of one built-in regional place. Each load builds it whole and replaces the old one,
// so a failed request leaves its field empty instead of keeping an earlier value.
struct RegionalWeather {
    // Absent when its request failed.
    std::optional<Fetched<StationObservation>> observation;
    // Absent when its request failed.
    std::optional<Fetched<GridForecast>> grid;
    // In force at the place when loaded, most important first; empty when the request failed.
    std::vector<WeatherAlert> alerts;
    // The failure of the point lookup; the three fields above are empty when it is set.
    std::optional<WeatherError> error;
    // True while a regional refresh that includes this place runs.
    bool isLoading = false;
};

} // namespace velmora
