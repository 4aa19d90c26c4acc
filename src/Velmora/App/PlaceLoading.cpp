/*
 * Combines the parts' own loading flags afresh on each call, keeping no state between calls.
 */
#include "Velmora/App/PlaceLoading.h"

namespace velmora {

bool isPlaceLoading(const LocationWeather& weather) {
    return weather.point.isLoading || weather.observation.isLoading || weather.forecast.isLoading ||
           weather.grid.isLoading || weather.alerts.isLoading;
}

} // namespace velmora
