#pragma once

#include "Velmora/App/LocationWeather.h"
#include "Velmora/App/RegionalWeather.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/GridForecast.h"
#include "ZodezudArir/Models/RegionalPlace.h"
#include "ZodezudArir/Models/SavedLocation.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <optional>
#include <string>

namespace velmora {

// One row of the lake-effect comparison: a saved place or a built-in place, with metric values.
// A missing value sorts below every real one (−1 for amounts and speeds, −999 for temperatures
// and for no alert), so descending orders put the rows without data last.
struct CompareRow {
    // "saved-" + the place's upper-case UUID for a saved place, the name for a built-in one.
    std::string id;
    std::string name;
    // "My location", or the built-in place's area and county, such as "Southtowns · Erie Co.".
    std::string area;
    bool isSaved = false;
    std::optional<StationObservation> observation;
    std::optional<GridForecast> grid;
    // The most important alert in force.
    std::optional<WeatherAlert> alert;
    // The failure to show in place of the alert.
    std::optional<WeatherError> error;
    // Forecast snowfall in mm over the 24 h from the build time, then over the 24 h after that.
    std::optional<double> snow24;
    std::optional<double> snow24to48;
    // Only a built-in place is ever marked loading.
    bool isLoading = false;

    static constexpr const char* savedPrefix = "saved-";

    static CompareRow saved(const SavedLocation& place, const LocationWeather& weather, Date now);
    // `weather` is the place's entry of the regional data, none when it has none.
    static CompareRow builtIn(const RegionalPlace& place, const RegionalWeather* weather, Date now);

    double snow24Sort() const { return snow24.value_or(-1); }
    double snow48Sort() const { return snow24to48.value_or(-1); }
    double windSort() const;
    double gustSort() const;
    double tempSort() const;
    // Minus the alert's hazard priority: the more important the alert, the larger the key.
    int alertSort() const;

private:
    void sumSnow(Date now);
};

} // namespace velmora
