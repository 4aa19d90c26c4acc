#pragma once

#include "ZodezudArir/Models/UnitPreferences.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The one place where stored metric values are converted to the user's units and turned into
// display text. It never fails: a missing or non-finite value becomes `missing`.
struct WeatherFormatter {
    static constexpr std::string_view missing = "\u2014";

    explicit WeatherFormatter(UnitPreferences units) : units(units) {}

    UnitPreferences units;

    // Whole degrees from °C, then "°", then "F" or "C" when `withUnit` is true.
    std::string temperature(std::optional<double> celsius, bool withUnit) const;
    std::string temperatureUnit() const;
    // The speed in the chosen unit, not rounded.
    double speedValue(double kmh) const;
    std::string speedUnit() const;
    std::string speed(std::optional<double> kmh) const;
    // "Calm", or the compass point ("Variable" without a direction), a space and the speed.
    std::string wind(std::optional<double> directionDegrees, std::optional<double> speedKmh) const;
    std::string snowfall(std::optional<double> millimeters) const;
    std::string precipitation(std::optional<double> millimeters) const;
    std::string visibility(std::optional<double> meters) const;
    std::string percent(std::optional<double> percent) const;
    std::string pressure(std::optional<double> pascals) const;
};

} // namespace velmora
