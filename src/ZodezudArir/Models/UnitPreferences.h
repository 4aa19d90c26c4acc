/*
 * Holds the chosen temperature, speed and length units as a small value that can be compared,
 * hashed and stored as JSON. The enums define the choices, the arrays list them for lookup by
 * text, and the free functions translate between a choice and its text. Two ready-made sets, `us`
 * and `metric`, cover the common combinations.
 */
#pragma once

#include <array>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace velmora {

// The user's display units. Stored values stay metric; only the formatter converts.
// The length choice also decides the pressure unit (inHg or hPa).
struct UnitPreferences {
    enum class Temperature { fahrenheit, celsius };
    enum class Speed { mph, kmh, knots, metersPerSecond };
    enum class Length { inches, metric };

    // Text lookup is handed these lists, so a new enumerator has to be added here as well as to
    // `rawValue`. The array size must grow with it: too small a size does not compile, and too
    // large a one silently repeats the first enumerator, whose value is zero.
    static constexpr std::array<Temperature, 2> allTemperatures = {Temperature::fahrenheit,
                                                                   Temperature::celsius};
    static constexpr std::array<Speed, 4> allSpeeds = {Speed::mph, Speed::kmh, Speed::knots,
                                                       Speed::metersPerSecond};
    static constexpr std::array<Length, 2> allLengths = {Length::inches, Length::metric};

    // Only declared here because the struct is still incomplete inside its own body; the constexpr
    // definitions follow below it.
    static const UnitPreferences us;
    static const UnitPreferences metric;

    // The defaults equal `us`, so a default-constructed value compares equal to it.
    Temperature temperature = Temperature::fahrenheit;
    Speed speed = Speed::mph;
    Length length = Length::inches;

    bool operator==(const UnitPreferences&) const = default;

    // Covers the same three fields as `operator==`, so equal preferences hash alike.
    std::size_t hash() const;
};

inline constexpr UnitPreferences UnitPreferences::us{UnitPreferences::Temperature::fahrenheit,
                                                     UnitPreferences::Speed::mph,
                                                     UnitPreferences::Length::inches};
inline constexpr UnitPreferences UnitPreferences::metric{UnitPreferences::Temperature::celsius,
                                                         UnitPreferences::Speed::kmh,
                                                         UnitPreferences::Length::metric};

std::string_view rawValue(UnitPreferences::Temperature temperature);
std::string_view rawValue(UnitPreferences::Speed speed);
std::string_view rawValue(UnitPreferences::Length length);
std::optional<UnitPreferences::Temperature> temperatureFromRaw(std::string_view text);
std::optional<UnitPreferences::Speed> speedFromRaw(std::string_view text);
std::optional<UnitPreferences::Length> lengthFromRaw(std::string_view text);

// All three members are required and must hold a known raw value; anything else throws.
void to_json(nlohmann::json& json, const UnitPreferences& units);
void from_json(const nlohmann::json& json, UnitPreferences& units);

} // namespace velmora

template <> struct std::hash<velmora::UnitPreferences> {
    std::size_t operator()(const velmora::UnitPreferences& units) const { return units.hash(); }
};
