/*
 * Moves the inputs into place and takes the zone from the weather.
 */
#include "Velmora/Pages/Inspector/DetailInputs.h"

#include <utility>

namespace velmora {

// Reads `this->weather` because the parameter is already moved from; weather must stay declared
// before timeZone.
DetailInputs::DetailInputs(SavedLocation location, LocationWeather weather, UnitPreferences units,
                           Date now)
    : location(std::move(location)), weather(std::move(weather)), units(units), now(now),
      timeZone(this->weather.timeZone()) {}

} // namespace velmora
