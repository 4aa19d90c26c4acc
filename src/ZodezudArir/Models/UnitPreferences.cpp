/*
 * Converts the unit choices between enum values and fixed texts, and stores them as a JSON object
 * under those texts. Writing goes from the enum through `rawValue` to a JSON member; reading goes
 * from the member through `requiredCase` to the matching `FromRaw` function. Both directions
 * depend on the same texts, so changing one makes JSON written earlier unreadable.
 */
#include "ZodezudArir/Models/UnitPreferences.h"

#include "ZodezudArir/Models/CaseFromRaw.h"
#include "ZodezudArir/Models/Hashing.h"

#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

namespace {

// The lookup is passed in as `fromRaw`, so one template serves the three enums. `at` throws for an
// absent key and `get_ref` for a member that is not a string; only an unknown text needs its own
// error. With key "speed" and text "mach" it reads: unknown speed unit "mach".
template <class Enum>
Enum requiredCase(const nlohmann::json& json, const char* key,
                  std::optional<Enum> (*fromRaw)(std::string_view)) {
    const auto& member = json.at(key);
    const auto parsed = fromRaw(member.get_ref<const std::string&>());
    if (!parsed) {
        throw nlohmann::json::other_error::create(
            501, std::string("unknown ") + key + " unit \"" + member.get<std::string>() + "\"",
            &member);
    }
    return *parsed;
}

} // namespace

std::string_view rawValue(UnitPreferences::Temperature temperature) {
    switch (temperature) {
    case UnitPreferences::Temperature::fahrenheit:
        return "fahrenheit";
    case UnitPreferences::Temperature::celsius:
        return "celsius";
    }
    // Reached only by a value outside the enum. The switch has no default label, so a compiler can
    // still warn when a new enumerator lacks a case.
    return "fahrenheit";
}

std::string_view rawValue(UnitPreferences::Speed speed) {
    switch (speed) {
    case UnitPreferences::Speed::mph:
        return "mph";
    case UnitPreferences::Speed::kmh:
        return "kmh";
    case UnitPreferences::Speed::knots:
        return "knots";
    case UnitPreferences::Speed::metersPerSecond:
        return "metersPerSecond";
    }
    return "mph";
}

std::string_view rawValue(UnitPreferences::Length length) {
    switch (length) {
    case UnitPreferences::Length::inches:
        return "inches";
    case UnitPreferences::Length::metric:
        return "metric";
    }
    return "inches";
}

std::optional<UnitPreferences::Temperature> temperatureFromRaw(std::string_view text) {
    return caseFromRaw(UnitPreferences::allTemperatures, text);
}

std::optional<UnitPreferences::Speed> speedFromRaw(std::string_view text) {
    return caseFromRaw(UnitPreferences::allSpeeds, text);
}

std::optional<UnitPreferences::Length> lengthFromRaw(std::string_view text) {
    return caseFromRaw(UnitPreferences::allLengths, text);
}

std::size_t UnitPreferences::hash() const {
    return hashing::fields(temperature, speed, length);
}

void to_json(nlohmann::json& json, const UnitPreferences& units) {
    json = nlohmann::json{{"temperature", std::string(rawValue(units.temperature))},
                          {"speed", std::string(rawValue(units.speed))},
                          {"length", std::string(rawValue(units.length))}};
}

void from_json(const nlohmann::json& json, UnitPreferences& units) {
    // The three reads finish before the assignment, so a throw leaves `units` unchanged.
    units = UnitPreferences{requiredCase(json, "temperature", &temperatureFromRaw),
                            requiredCase(json, "speed", &speedFromRaw),
                            requiredCase(json, "length", &lengthFromRaw)};
}

} // namespace velmora
