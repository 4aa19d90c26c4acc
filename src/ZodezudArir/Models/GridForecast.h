#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/GridSeries.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace velmora {

// The gridded forecast of a point: eight series in metric units. A quantity the source does
// not give is an empty series.
struct GridForecast {
    std::optional<Date> updated{};
    GridSeries temperature{};                // °C
    GridSeries apparentTemperature{};        // °C
    GridSeries windDirection{};              // degrees
    GridSeries windSpeed{};                  // km/h
    GridSeries windGust{};                   // km/h
    GridSeries snowfallAmount{};             // mm of snow per interval
    GridSeries quantitativePrecipitation{};  // mm of liquid per interval
    GridSeries probabilityOfPrecipitation{}; // percent

    // The snowfall in mm over the `hours` (zero or more) from `start`; none for a negative
    // count, which describes no window.
    std::optional<double> snowfall(Date start, double hours) const;

    bool operator==(const GridForecast&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const GridForecast& forecast);
void from_json(const nlohmann::json& json, GridForecast& forecast);

} // namespace velmora

template <> struct std::hash<velmora::GridForecast> {
    std::size_t operator()(const velmora::GridForecast& forecast) const { return forecast.hash(); }
};
