/*
 * Derives display values from a point's metadata and converts the record to and from JSON. The
 * time zone text is stored exactly as read and resolved only when asked for, so equality, hashing
 * and the written JSON use the stored identifier and not the device's zone.
 */
#include "ZodezudArir/Models/PointInfo.h"

#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"
#include "ZodezudArir/Models/TimeZones.h"

namespace velmora {

std::string PointInfo::timeZone() const {
    return TimeZones::knownOrDevice(timeZoneIdentifier);
}

// The city decides: a state without a city yields none, because a state alone does not name a
// place.
std::optional<std::string> PointInfo::placeName() const {
    if (!city) {
        return std::nullopt;
    }
    if (!state) {
        return *city;
    }
    return *city + ", " + *state;
}

std::size_t PointInfo::hash() const {
    return hashing::fields(office, gridX, gridY, forecastURL, hourlyForecastURL, gridDataURL,
                           stationsURL, forecastZoneURL, countyZoneURL, timeZoneIdentifier, city,
                           state);
}

// The zone addresses, city and state are left out when absent, which the reader below accepts as
// absent again. Member names must match between the two functions.
void to_json(nlohmann::json& json, const PointInfo& point) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "office", point.office);
    coding::write(record, "gridX", point.gridX);
    coding::write(record, "gridY", point.gridY);
    coding::write(record, "forecastURL", point.forecastURL);
    coding::write(record, "hourlyForecastURL", point.hourlyForecastURL);
    coding::write(record, "gridDataURL", point.gridDataURL);
    coding::write(record, "stationsURL", point.stationsURL);
    coding::write(record, "forecastZoneURL", point.forecastZoneURL);
    coding::write(record, "countyZoneURL", point.countyZoneURL);
    coding::write(record, "timeZoneIdentifier", point.timeZoneIdentifier);
    coding::write(record, "city", point.city);
    coding::write(record, "state", point.state);
    // Assigned last, so a throw during the writes leaves the output without a partial record.
    json = std::move(record);
}

// Fields are replaced one by one, and a missing or mistyped required member throws, so after a
// failure the earlier fields already hold new values. Grid indices must be whole: 56.0 is
// accepted, 56.5 and true are refused.
void from_json(const nlohmann::json& json, PointInfo& point) {
    point.office = coding::required<std::string>(json, "office");
    point.gridX = coding::required<std::int64_t>(json, "gridX");
    point.gridY = coding::required<std::int64_t>(json, "gridY");
    point.forecastURL = coding::required<std::string>(json, "forecastURL");
    point.hourlyForecastURL = coding::required<std::string>(json, "hourlyForecastURL");
    point.gridDataURL = coding::required<std::string>(json, "gridDataURL");
    point.stationsURL = coding::required<std::string>(json, "stationsURL");
    point.forecastZoneURL = coding::optional<std::string>(json, "forecastZoneURL");
    point.countyZoneURL = coding::optional<std::string>(json, "countyZoneURL");
    point.timeZoneIdentifier = coding::required<std::string>(json, "timeZoneIdentifier");
    point.city = coding::optional<std::string>(json, "city");
    point.state = coding::optional<std::string>(json, "state");
}

} // namespace velmora
