#pragma once

#include "Velmora/Work/Loadable.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Forecast.h"
#include "ZodezudArir/Models/GridForecast.h"
#include "ZodezudArir/Models/PointInfo.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/WeatherAlert.h"

#include <string>
#include <vector>

namespace velmora {

// The loaded weather of one saved place: six values, each with its own loading state.
struct LocationWeather {
    Loadable<PointInfo> point;
    Loadable<StationObservation> observation;
    Loadable<Forecast> forecast;
    Loadable<Forecast> hourly;
    Loadable<GridForecast> grid;
    Loadable<std::vector<WeatherAlert>> alerts;

    // The IANA zone every time of the place is shown in: the point's zone once a point is held
    // (a saved copy too), else "America/New_York", else the device's zone when the system has
    // no zone of that name.
    std::string timeZone() const;

    // The held alerts in force at `at`, most important first, read in place: pointers into
    // `alerts`, valid while it is unchanged; none while no list is held.
    std::vector<const WeatherAlert*> rankedActiveAlerts(Date at) const;
    // The first of those, found without ranking them all; none when there is none.
    const WeatherAlert* topActiveAlert(Date at) const;
};

} // namespace velmora
