#pragma once

#include "ZodezudArir/Models/UnitPreferences.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace velmora {

// The user's preferences, kept in "settings.json". Set values are stored as given; only a load
// brings the two numbers into their ranges.
struct AppSettings {
    UnitPreferences units = UnitPreferences::us;
    double radarOpacity = 0.72;
    // Seconds per frame of the radar loop.
    double frameDuration = 0.45;
    bool showRadar = true;
    bool showAlertAreas = true;
    bool showStormReports = true;
    bool showLocationMarkers = true;
    // The user's contact, sent inside the User-Agent.
    std::string nwsContact;
    bool hasCompletedOnboarding = false;

    static constexpr double minRadarOpacity = 0.2;
    static constexpr double maxRadarOpacity = 1.0;
    static constexpr double minFrameDuration = 0.15;
    static constexpr double maxFrameDuration = 2.0;

    // "Velmora/<version> (<contact>)", the contact reduced to at most 120 printable ASCII
    // characters without parentheses; "Velmora/<version> (Linux weather app)" when nothing is left.
    std::string userAgent(std::string_view version) const;

    bool operator==(const AppSettings&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const AppSettings& settings);
// Forgiving key by key: a missing, null or ill-typed value leaves that setting at its default.
// Throws only when the value is not a JSON object.
void from_json(const nlohmann::json& json, AppSettings& settings);

} // namespace velmora

template <> struct std::hash<velmora::AppSettings> {
    std::size_t operator()(const velmora::AppSettings& settings) const { return settings.hash(); }
};
