#include "ZodezudArir/Analysis/WeatherMath.h"

#include "ZodezudArir/Models/Convert.h"

#include <cmath>

namespace velmora {

namespace {

// Extreme inputs can overflow the formulas to infinity or NaN; such a result does not apply.
std::optional<double> celsiusIfFinite(double fahrenheit) {
    const double celsius = Convert::celsius(fahrenheit);
    if (!std::isfinite(celsius)) {
        return std::nullopt;
    }
    return celsius;
}

// The station decoder already turns non-finite source numbers into absent values; a value
// built elsewhere is held to the same meaning.
std::optional<double> reported(const std::optional<double>& value) {
    if (value && std::isfinite(*value)) {
        return value;
    }
    return std::nullopt;
}

double rothfusz(double f, double rh) {
    const double f2 = f * f;
    const double rh2 = rh * rh;
    return -42.379 + 2.04901523 * f + 10.14333127 * rh - 0.22475541 * f * rh - 0.00683783 * f2 -
           0.05481717 * rh2 + 0.00122874 * f2 * rh + 0.00085282 * f * rh2 - 0.00000199 * f2 * rh2;
}

// At most one of the NWS corrections: very dry air, or very humid air at moderate heat.
double rothfuszAdjustment(double f, double rh) {
    if (rh < 13.0 && f <= 112.0) {
        return ((13.0 - rh) * -0.25) * std::sqrt((17.0 - std::fabs(f - 95.0)) / 17.0);
    }
    if (rh > 85.0 && f <= 87.0) {
        return ((rh - 85.0) / 10.0) * ((87.0 - f) / 5.0);
    }
    return 0.0;
}

} // namespace

std::optional<double> WeatherMath::windChillC(double temperatureC, double windKmh) {
    const double f = Convert::fahrenheit(temperatureC);
    // Written as negations so that NaN never qualifies.
    if (!(f <= 50.0)) {
        return std::nullopt;
    }
    const double mph = Convert::mph(windKmh);
    if (!(mph >= 3.0)) {
        return std::nullopt;
    }
    const double v = std::pow(mph, 0.16);
    const double chill = (0.6215 * f + 35.74) + (-35.75 * v) + (0.4275 * f) * v;
    return celsiusIfFinite(chill);
}

std::optional<double> WeatherMath::heatIndexC(double temperatureC, double relativeHumidity) {
    const double f = Convert::fahrenheit(temperatureC);
    const double rh = relativeHumidity;
    if (!(f >= 80.0) || !(rh >= 0.0 && rh <= 100.0)) {
        return std::nullopt;
    }
    const double simple = 0.5 * ((61.0 + f) + (f - 68.0) * 1.2 + 0.094 * rh);
    if ((f + simple) * 0.5 < 80.0) {
        return celsiusIfFinite(simple);
    }
    return celsiusIfFinite(rothfusz(f, rh) + rothfuszAdjustment(f, rh));
}

std::optional<WeatherMath::FeelsLike>
WeatherMath::feelsLike(const StationObservation& observation) {
    const auto temperature = reported(observation.temperatureC);
    if (!temperature) {
        return std::nullopt;
    }
    if (const auto chill = reported(observation.windChillC)) {
        return FeelsLike{*chill, FeelsLikeBasis::reportedWindChill};
    }
    if (const auto heat = reported(observation.heatIndexC)) {
        return FeelsLike{*heat, FeelsLikeBasis::reportedHeatIndex};
    }
    if (observation.windSpeedKmh) {
        if (const auto chill = windChillC(*temperature, *observation.windSpeedKmh)) {
            return FeelsLike{*chill, FeelsLikeBasis::calculatedWindChill};
        }
    }
    if (!observation.relativeHumidity) {
        return FeelsLike{*temperature, FeelsLikeBasis::airTemperature};
    }
    if (const auto heat = heatIndexC(*temperature, *observation.relativeHumidity)) {
        return FeelsLike{*heat, FeelsLikeBasis::calculatedHeatIndex};
    }
    return FeelsLike{*temperature, FeelsLikeBasis::airTemperature};
}

} // namespace velmora
