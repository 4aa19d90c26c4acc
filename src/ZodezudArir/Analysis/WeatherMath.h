#pragma once

#include "ZodezudArir/Models/FeelsLikeBasis.h"
#include "ZodezudArir/Models/StationObservation.h"

#include <optional>

namespace velmora {

// The NWS wind chill and heat index formulas, and the choice of the feels-like value of an
// observation (a station's own value wins over a computed one).
class WeatherMath {
public:
    WeatherMath() = delete;

    struct FeelsLike {
        double celsius = 0;
        FeelsLikeBasis basis = FeelsLikeBasis::airTemperature;

        bool operator==(const FeelsLike&) const = default;
    };

    // Absent unless it is at most 50 °F with a wind of at least 3 mph.
    static std::optional<double> windChillC(double temperatureC, double windKmh);
    // Absent below 80 °F or for a humidity outside 0...100 percent.
    static std::optional<double> heatIndexC(double temperatureC, double relativeHumidity);
    // Absent without an air temperature.
    static std::optional<FeelsLike> feelsLike(const StationObservation& observation);
};

} // namespace velmora
