/*
 * Turns optional metric readings into short display texts in the user's chosen units. The text
 * methods for readings follow one path: reject a missing or non-finite value, convert it if the
 * units ask for it, then round and append the unit. Temperature and speed check again after
 * converting, and wind builds on the speed text. Length decides between inches and metric for
 * snow, rain, visibility and pressure alike. Nothing is cached, so a change to `units` shows in
 * the next call.
 */
#include "ZodezudArir/Models/WeatherFormatter.h"

#include "ZodezudArir/Models/Angle.h"
#include "ZodezudArir/Models/Convert.h"
#include "ZodezudArir/Models/DecimalText.h"

#include <cmath>

namespace velmora {

namespace {

using Length = UnitPreferences::Length;

// Merges the cases of no value, NaN and infinity into one empty result, so callers need a single
// check.
std::optional<double> finite(std::optional<double> value) {
    if (value && std::isfinite(*value)) {
        return value;
    }
    return std::nullopt;
}

// Halves away from zero; a value that rounds to zero is "0", never "-0". Writing the rounded
// double keeps values beyond the 64-bit integer range exact instead of overflowing.
std::string wholeNumber(double value) {
    // Adding 0.0 turns negative zero into plain zero: -0.4 rounds to -0.0 and then prints as "0".
    // Halves move outward, so 2.5 gives "3" and -2.5 gives "-3".
    return DecimalText::fixed(std::round(value) + 0.0, 0);
}

// A conversion can overflow a huge finite value to infinity; that shows as missing too.
std::string wholeNumberOrMissing(double converted, std::string_view suffix) {
    if (!std::isfinite(converted)) {
        return std::string(WeatherFormatter::missing);
    }
    // The suffix is added only here, so a missing value appears without a unit.
    return wholeNumber(converted) + std::string(suffix);
}

} // namespace

std::string WeatherFormatter::temperature(std::optional<double> celsius, bool withUnit) const {
    const auto value = finite(celsius);
    if (!value) {
        return std::string(missing);
    }
    const bool isCelsius = units.temperature == UnitPreferences::Temperature::celsius;
    const double converted = isCelsius ? *value : Convert::fahrenheit(*value);
    if (!withUnit) {
        // The bare degree sign does not tell the scale, so a caller leaving out the unit has to
        // show it elsewhere, for example with `temperatureUnit`.
        return wholeNumberOrMissing(converted, "\u00b0");
    }
    return wholeNumberOrMissing(converted, isCelsius ? "\u00b0C" : "\u00b0F");
}

std::string WeatherFormatter::temperatureUnit() const {
    return units.temperature == UnitPreferences::Temperature::celsius ? "\u00b0C" : "\u00b0F";
}

// Takes and returns plain numbers without a finite check; `speed` makes that check before and
// after calling it.
double WeatherFormatter::speedValue(double kmh) const {
    switch (units.speed) {
    case UnitPreferences::Speed::mph:
        return Convert::mph(kmh);
    case UnitPreferences::Speed::kmh:
        return kmh;
    case UnitPreferences::Speed::knots:
        return Convert::knots(kmh);
    case UnitPreferences::Speed::metersPerSecond:
        return Convert::metersPerSecond(kmh);
    }
    return kmh;
}

std::string WeatherFormatter::speedUnit() const {
    switch (units.speed) {
    case UnitPreferences::Speed::mph:
        return "mph";
    case UnitPreferences::Speed::kmh:
        return "km/h";
    case UnitPreferences::Speed::knots:
        return "kt";
    case UnitPreferences::Speed::metersPerSecond:
        return "m/s";
    }
    return "mph";
}

std::string WeatherFormatter::speed(std::optional<double> kmh) const {
    const auto value = finite(kmh);
    if (!value) {
        return std::string(missing);
    }
    // The space belongs to the suffix, so 12.4 km/h kept in km/h becomes "12 km/h".
    return wholeNumberOrMissing(speedValue(*value), " " + speedUnit());
}

std::string WeatherFormatter::wind(std::optional<double> directionDegrees,
                                   std::optional<double> speedKmh) const {
    const auto value = finite(speedKmh);
    if (!value) {
        return std::string(missing);
    }
    // Calm is judged on the stored km/h, before any conversion; 1.5 itself is not calm.
    if (*value < 1.5) {
        return "Calm";
    }
    const std::string direction =
        directionDegrees ? std::string(Angle::compassPoint(*directionDegrees)) : "Variable";
    // Passes the original km/h on, because `speed` does the conversion itself; converting here
    // would apply it twice.
    return direction + " " + speed(value);
}

std::string WeatherFormatter::snowfall(std::optional<double> millimeters) const {
    const auto value = finite(millimeters);
    if (!value) {
        return std::string(missing);
    }
    // Both branches shrink the number, so no overflow check is needed after them. In metric, 25 mm
    // becomes "2.5 cm".
    if (units.length == Length::inches) {
        return DecimalText::fixed(Convert::inches(*value), 1) + " in";
    }
    return DecimalText::fixed(*value / 10.0, 1) + " cm";
}

std::string WeatherFormatter::precipitation(std::optional<double> millimeters) const {
    const auto value = finite(millimeters);
    if (!value) {
        return std::string(missing);
    }
    // Inches get two decimals and millimetres one, since an inch is the far coarser unit: a
    // hundredth of an inch is about 0.25 mm.
    if (units.length == Length::inches) {
        return DecimalText::fixed(Convert::inches(*value), 2) + " in";
    }
    return DecimalText::fixed(*value, 1) + " mm";
}

std::string WeatherFormatter::visibility(std::optional<double> meters) const {
    const auto value = finite(meters);
    if (!value) {
        return std::string(missing);
    }
    // The caps compare the unformatted value, so 9999 m still prints as "10.0 km".
    if (units.length == Length::metric) {
        if (*value >= 10000.0) {
            return "10+ km";
        }
        return DecimalText::fixed(*value / 1000.0, 1) + " km";
    }
    const double miles = Convert::miles(*value);
    if (miles >= 10.0) {
        return "10+ mi";
    }
    // Below one mile a second decimal keeps short distances apart, such as "0.25 mi" and "0.30
    // mi". The choice looks at the unrounded miles, so 0.999 prints as "1.00 mi".
    return DecimalText::fixed(miles, miles < 1.0 ? 2 : 1) + " mi";
}

std::string WeatherFormatter::percent(std::optional<double> percent) const {
    const auto value = finite(percent);
    if (!value) {
        return std::string(missing);
    }
    // No conversion happens, so the finite check above is enough. Values are not clamped to 0 to
    // 100.
    return wholeNumber(*value) + "%";
}

std::string WeatherFormatter::pressure(std::optional<double> pascals) const {
    const auto value = finite(pascals);
    if (!value) {
        return std::string(missing);
    }
    if (units.length == Length::inches) {
        // Pascals per inch of mercury: 101325 Pa gives "29.92 inHg". One hectopascal is 100 Pa, so
        // the metric branch gives "1013 hPa".
        return DecimalText::fixed(*value / 3386.389, 2) + " inHg";
    }
    return DecimalText::fixed(*value / 100.0, 0) + " hPa";
}

} // namespace velmora
