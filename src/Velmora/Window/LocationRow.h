#pragma once

#include "Velmora/App/LocationWeather.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/RGBColor.h"
#include "ZodezudArir/Models/SavedLocation.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/UnitPreferences.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#include "ZodezudArir/Models/WeatherFormatter.h"

#include <string>

namespace velmora {

// What the sidebar shows of one saved place: its name; one status line with the most telling
// thing known (its most important active alert, else the station's description of the weather,
// else why loading failed); and its temperature, or a spinner while it loads without an
// observation. Worked out at one moment from copies of the place and its weather.
struct LocationRow {
    enum class Status { none, alert, conditions, failure };

    static LocationRow make(const SavedLocation& location, const LocationWeather& weather,
                            const UnitPreferences& units, Date now);

    std::string name;
    Status status = Status::none;
    // The alert's event, the description, or the failure's title.
    std::string statusText;
    // The hazard colour of the alert's dot.
    RGBColor alertColor;
    bool showsSpinner = false;
    // Whole degrees in the user's unit followed by "°", or "—".
    std::string temperature;
    // The observation is stale: the temperature is drawn in the secondary colour.
    bool isStale = false;
    // Read out after the name: temperature, conditions, alert and staleness.
    std::string accessibilityValue;

private:
    static std::string spokenValue(const WeatherFormatter& formatter,
                                   const StationObservation* observation, const WeatherAlert* alert,
                                   bool stale);
};

} // namespace velmora
