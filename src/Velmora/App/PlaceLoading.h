#pragma once

#include "Velmora/App/LocationWeather.h"

namespace velmora {

// Whether a load of the place is under way, as the inspector's refresh button and the sidebar
// row's spinner see it: any of its point, observation, forecast, grid and alerts is loading. The
// hourly forecast is left out.
bool isPlaceLoading(const LocationWeather& weather);

} // namespace velmora
