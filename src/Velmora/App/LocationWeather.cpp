/*
 * Derives a place's time zone and its alerts in force from the values already held, without
 * starting a load.
 */
#include "Velmora/App/LocationWeather.h"

#include "ZodezudArir/Analysis/AlertRanking.h"
#include "ZodezudArir/Models/TimeZones.h"

namespace velmora {

std::string LocationWeather::timeZone() const {
    // Tests the held value, not the loading flag, so the zone does not change while a newer point
    // loads.
    if (point.fetched) {
        return point.fetched->value.timeZone();
    }
    return TimeZones::regionOrDevice();
}

std::vector<const WeatherAlert*> LocationWeather::rankedActiveAlerts(Date at) const {
    const auto* held = alerts.value();
    return held != nullptr ? AlertRanking::rankedActive(*held, at)
                           : std::vector<const WeatherAlert*>();
}

const WeatherAlert* LocationWeather::topActiveAlert(Date at) const {
    const auto* held = alerts.value();
    return held != nullptr ? AlertRanking::top(*held, at) : nullptr;
}

} // namespace velmora
