#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/HazardStyle.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// One official NWS alert. The classification words stay the NWS texts; only those named by
// `isActive` and the ranking are interpreted, always exactly and case-sensitively.
struct WeatherAlert {
    // The alert's identity.
    std::string id{};
    // The NWS event name, such as "Lake Effect Snow Warning".
    std::string event{};
    std::optional<std::string> headline{};
    std::string description{};
    std::optional<std::string> instruction{};
    std::string severity{};
    std::string urgency{};
    std::string certainty{};
    std::string status{};
    std::string messageType{};
    std::optional<Date> sent{};
    std::optional<Date> effective{};
    std::optional<Date> onset{};
    std::optional<Date> expires{};
    std::optional<Date> ends{};
    std::optional<std::string> senderName{};
    std::string areaDescription{};
    // Forecast-zone addresses in document order.
    std::vector<std::string> affectedZones{};
    std::optional<GeoShape> geometry{};
    std::optional<std::string> webURL{};
    // Identifiers of earlier messages this one updates or cancels.
    std::vector<std::string> references{};

    // `ends`, else `expires`.
    std::optional<Date> endsOrExpires() const;
    // Status "Actual", message type not "Cancel", and no end at or before `date`.
    bool isActive(Date date) const;
    // The display style of `event`.
    HazardStyle hazard() const;

    bool operator==(const WeatherAlert&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const WeatherAlert& alert);
void from_json(const nlohmann::json& json, WeatherAlert& alert);

} // namespace velmora

template <> struct std::hash<velmora::WeatherAlert> {
    std::size_t operator()(const velmora::WeatherAlert& alert) const { return alert.hash(); }
};
