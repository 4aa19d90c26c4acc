/*
 * Boils the weather of a saved place or a built-in place down to one row of optional values, so
 * that the table need not know which source a row came from. Both builders copy the observation
 * and the grid first and end with the snow sums, which read the row's own grid. The sort keys then
 * turn whatever is still absent into a number, so that rows compare without checks for empty
 * values.
 */
#include "Velmora/Pages/LakeEffect/CompareRow.h"

#include "ZodezudArir/Models/DateInterval.h"
#include "ZodezudArir/Models/HazardStyle.h"

#include <vector>

namespace velmora {
namespace {

constexpr double oneDay = 86400;
constexpr double missingAmount = -1;
// Real temperatures go below −1 but stop at −273.15 °C, hence a lower mark than for amounts.
constexpr double missingTemperature = -999;
constexpr int noAlert = -999;

template <class T> std::optional<T> valueOf(const std::optional<Fetched<T>>& fetched) {
    if (!fetched) {
        return std::nullopt;
    }
    return fetched->value;
}

// The observation's failure; else the point's, which leaves every other value unloaded; else
// the alerts', so that the alert column never says "None" for alerts that could not be read.
std::optional<WeatherError> savedFailure(const LocationWeather& weather) {
    if (weather.observation.error) {
        return weather.observation.error;
    }
    if (weather.point.error) {
        return weather.point.error;
    }
    return weather.alerts.error;
}

} // namespace

CompareRow CompareRow::saved(const SavedLocation& place, const LocationWeather& weather, Date now) {
    CompareRow row;
    // The prefix keeps a saved place apart from a built-in one of the same name, whose id is the
    // bare name.
    row.id = savedPrefix + place.id.uuidString();
    row.name = place.name;
    row.area = "My location";
    row.isSaved = true;
    row.observation = valueOf(weather.observation.fetched);
    row.grid = valueOf(weather.grid.fetched);
    if (const WeatherAlert* top = weather.topActiveAlert(now)) {
        row.alert = *top;
    }
    row.error = savedFailure(weather);
    row.sumSnow(now);
    return row;
}

CompareRow CompareRow::builtIn(const RegionalPlace& place, const RegionalWeather* weather,
                               Date now) {
    CompareRow row;
    row.id = place.name;
    row.name = place.name;
    row.area = std::string(rawValue(place.area)) + " \u00b7 " + place.county + " Co.";
    if (weather != nullptr) {
        row.observation = valueOf(weather->observation);
        row.grid = valueOf(weather->grid);
        // The model stores a place's alerts already ranked.
        if (!weather->alerts.empty()) {
            row.alert = weather->alerts.front();
        }
        row.error = weather->error;
        row.isLoading = weather->isLoading;
    }
    row.sumSnow(now);
    return row;
}

// Needs `grid` set beforehand; without it both sums stay empty and sort as −1. The windows meet at
// `now` + 86400 s without overlapping.
void CompareRow::sumSnow(Date now) {
    if (!grid) {
        return;
    }
    snow24 = grid->snowfallAmount.accumulation(DateInterval{now, oneDay});
    snow24to48 = grid->snowfallAmount.accumulation(DateInterval{now + oneDay, oneDay});
}

double CompareRow::windSort() const {
    return observation && observation->windSpeedKmh ? *observation->windSpeedKmh : missingAmount;
}

double CompareRow::gustSort() const {
    return observation && observation->windGustKmh ? *observation->windGustKmh : missingAmount;
}

double CompareRow::tempSort() const {
    return observation && observation->temperatureC ? *observation->temperatureC
                                                    : missingTemperature;
}

int CompareRow::alertSort() const {
    // Priorities count down in importance: 2 gives −2, which is above the −5 of priority 5, and
    // both are above −999.
    return alert ? -HazardStyle::forEvent(alert->event).priority : noAlert;
}

} // namespace velmora
