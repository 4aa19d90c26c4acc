#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/Forecast.h"
#include "ZodezudArir/Models/GridForecast.h"
#include "ZodezudArir/Models/PointInfo.h"
#include "ZodezudArir/Models/StationObservation.h"

#include <stop_token>

namespace velmora {

// Point metadata, observations and forecasts. Every operation blocks, and throws WeatherError
// or, when `stop` is triggered, CancellationError.
class ForecastProviding {
public:
    virtual ~ForecastProviding() = default;

    virtual Fetched<PointInfo> pointInfo(const Coordinate& coordinate,
                                         std::stop_token stop) const = 0;
    // `near` is the place's own coordinate; callers pass the PointInfo this provider returned.
    virtual Fetched<StationObservation> latestObservation(const PointInfo& point,
                                                          const Coordinate& near,
                                                          std::stop_token stop) const = 0;
    virtual Fetched<Forecast> forecast(const PointInfo& point, std::stop_token stop) const = 0;
    virtual Fetched<Forecast> hourlyForecast(const PointInfo& point,
                                             std::stop_token stop) const = 0;
    virtual Fetched<GridForecast> gridForecast(const PointInfo& point,
                                               std::stop_token stop) const = 0;
};

} // namespace velmora
