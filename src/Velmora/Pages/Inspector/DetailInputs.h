#pragma once

#include "Velmora/App/LocationWeather.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/SavedLocation.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/UnitPreferences.h"
#include "ZodezudArir/Models/WeatherFormatter.h"

#include <string>

namespace velmora {

// What every section of the inspector's place view is built from: copies of the place and its
// weather, the user's units and the time of the build. The sections never write them back.
struct DetailInputs {
    DetailInputs(SavedLocation location, LocationWeather weather, UnitPreferences units, Date now);

    SavedLocation location;
    LocationWeather weather;
    UnitPreferences units;
    Date now;
    // The place's zone: every clock time and source line of the inspector is written in it.
    std::string timeZone;

    WeatherFormatter formatter() const { return WeatherFormatter(units); }
    // The latest observation; none before one has been fetched.
    const StationObservation* observation() const { return weather.observation.value(); }
};

} // namespace velmora
