/*
 * Turns the preferences into JSON, a hash and the User-Agent text, and reads them back from JSON.
 * A load fills a fresh record of defaults key by key, clamps the two numbers and only then
 * replaces the caller's settings. Writing clamps nothing, so an out-of-range number reaches the
 * file as set and is corrected when it is read. The key strings of the writing and the reading
 * side must stay the same, since a key that is not found silently gives the default.
 */
#include "ZodezudArir/Store/AppSettings.h"

#include "ZodezudArir/Models/Hashing.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace velmora {

namespace {

constexpr std::size_t maxContactLength = 120;

// Reads one setting when its value has the field's JSON type and decodes; otherwise the field
// keeps what it holds. A bad value costs only its own setting.
template <class T> void readSetting(const nlohmann::json& json, const char* key, T& field) {
    const auto member = json.find(key);
    if (member == json.end()) {
        return;
    }
    if constexpr (std::is_same_v<T, bool>) {
        if (member->is_boolean()) {
            field = member->get<bool>();
        }
    } else if constexpr (std::is_same_v<T, double>) {
        // Integers count as numbers too, so 1 loads as 1.0, while the text "1" leaves the field
        // alone.
        if (member->is_number()) {
            field = member->get<double>();
        }
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (member->is_string()) {
            field = member->get<std::string>();
        }
    } else {
        try {
            // `get` builds a separate value, so a throw happens before the assignment and the
            // field stays whole.
            field = member->get<T>();
        } catch (const nlohmann::json::exception&) {
            // The whole nested record falls back to its default.
        }
    }
}

// Filters first, then trims spaces at both ends, then cuts to the limit: " Jo (é) a@b " is
// filtered to " Jo  a@b " and trimmed to "Jo  a@b". A contact of nothing but dropped characters
// and spaces gives an empty text.
std::string wireSafeContact(std::string_view contact) {
    std::string kept;
    for (const char c : contact) {
        // Printable ASCII only: control characters, line breaks and every byte of a non-ASCII
        // character are dropped, and parentheses would break the User-Agent's comment.
        if (c >= 0x20 && c <= 0x7E && c != '(' && c != ')') {
            kept += c;
        }
    }
    const auto first = kept.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const auto last = kept.find_last_not_of(' ');
    return kept.substr(first, std::min(last - first + 1, maxContactLength));
}

} // namespace

std::string AppSettings::userAgent(std::string_view version) const {
    const auto contact = wireSafeContact(nwsContact);
    return "Velmora/" + std::string(version) + " (" +
           (contact.empty() ? std::string("Linux weather app") : contact) + ")";
}

// Adding 0.0 turns -0.0 into 0.0: the two compare equal under ==, so they must hash alike.
std::size_t AppSettings::hash() const {
    return hashing::fields(units, radarOpacity + 0.0, frameDuration + 0.0, showRadar,
                           showAlertAreas, showStormReports, showLocationMarkers, nwsContact,
                           hasCompletedOnboarding);
}

void to_json(nlohmann::json& json, const AppSettings& settings) {
    json = nlohmann::json{{"units", settings.units},
                          {"radarOpacity", settings.radarOpacity},
                          {"frameDuration", settings.frameDuration},
                          {"showRadar", settings.showRadar},
                          {"showAlertAreas", settings.showAlertAreas},
                          {"showStormReports", settings.showStormReports},
                          {"showLocationMarkers", settings.showLocationMarkers},
                          {"nwsContact", settings.nwsContact},
                          {"hasCompletedOnboarding", settings.hasCompletedOnboarding}};
}

void from_json(const nlohmann::json& json, AppSettings& settings) {
    if (!json.is_object()) {
        throw nlohmann::json::type_error::create(302, "settings are not a JSON object", &json);
    }
    AppSettings read;
    readSetting(json, "units", read.units);
    readSetting(json, "radarOpacity", read.radarOpacity);
    readSetting(json, "frameDuration", read.frameDuration);
    readSetting(json, "showRadar", read.showRadar);
    readSetting(json, "showAlertAreas", read.showAlertAreas);
    readSetting(json, "showStormReports", read.showStormReports);
    readSetting(json, "showLocationMarkers", read.showLocationMarkers);
    readSetting(json, "nwsContact", read.nwsContact);
    readSetting(json, "hasCompletedOnboarding", read.hasCompletedOnboarding);
    // The lower bound is applied first, then the upper: an opacity of 5 stays 5 and then becomes
    // 1.0, and 0 becomes 0.2.
    read.radarOpacity = std::min(AppSettings::maxRadarOpacity,
                                 std::max(AppSettings::minRadarOpacity, read.radarOpacity));
    read.frameDuration = std::min(AppSettings::maxFrameDuration,
                                  std::max(AppSettings::minFrameDuration, read.frameDuration));
    settings = read;
}

} // namespace velmora
