/*
 * Turns a station observation into a JSON object and back, and hashes it. Both directions spell
 * out the same keys by hand, so a field added to the struct has to be added to the writer and the
 * reader alike, or it is lost on the way through storage. Reading marks just the station's
 * identifier and the timestamp as required, which lets records with few measurements load.
 */
#include "ZodezudArir/Models/StationObservation.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

namespace velmora {

// Takes in every field that the defaulted equality compares. A field missing here would still
// leave equal observations with equal hashes, but those differing in that field alone would
// collide.
std::size_t StationObservation::hash() const {
    return hashing::fields(stationID, stationName, stationCoordinate, timestamp, textDescription,
                           temperatureC, dewpointC, windDirectionDegrees, windSpeedKmh, windGustKmh,
                           windChillC, heatIndexC, relativeHumidity, visibilityMeters, pressurePa,
                           precipitationLast3hMM);
}

void to_json(nlohmann::json& json, const StationObservation& observation) {
    // The record is built apart from `json` and moved in at the end, so whatever `json` held
    // before is replaced as a whole instead of being merged with the new keys.
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "stationID", observation.stationID);
    coding::write(record, "stationName", observation.stationName);
    coding::write(record, "stationCoordinate", observation.stationCoordinate);
    coding::write(record, "timestamp", observation.timestamp);
    coding::write(record, "textDescription", observation.textDescription);
    coding::write(record, "temperatureC", observation.temperatureC);
    coding::write(record, "dewpointC", observation.dewpointC);
    coding::write(record, "windDirectionDegrees", observation.windDirectionDegrees);
    coding::write(record, "windSpeedKmh", observation.windSpeedKmh);
    coding::write(record, "windGustKmh", observation.windGustKmh);
    coding::write(record, "windChillC", observation.windChillC);
    coding::write(record, "heatIndexC", observation.heatIndexC);
    coding::write(record, "relativeHumidity", observation.relativeHumidity);
    coding::write(record, "visibilityMeters", observation.visibilityMeters);
    coding::write(record, "pressurePa", observation.pressurePa);
    coding::write(record, "precipitationLast3hMM", observation.precipitationLast3hMM);
    json = std::move(record);
}

// Assigns every member, so an observation that is reused keeps no value from an earlier record.
// The members are written one after the other: if reading a key throws, those before it are
// already changed, and the caller should discard the object.
void from_json(const nlohmann::json& json, StationObservation& observation) {
    observation.stationID = coding::required<std::string>(json, "stationID");
    observation.stationName = coding::optional<std::string>(json, "stationName");
    observation.stationCoordinate = coding::optional<Coordinate>(json, "stationCoordinate");
    observation.timestamp = coding::required<Date>(json, "timestamp");
    observation.textDescription = coding::optional<std::string>(json, "textDescription");
    // Measurements are read as optional so that an absent one stays distinct from a reported zero:
    // 0 °C is a real temperature.
    observation.temperatureC = coding::optional<double>(json, "temperatureC");
    observation.dewpointC = coding::optional<double>(json, "dewpointC");
    observation.windDirectionDegrees = coding::optional<double>(json, "windDirectionDegrees");
    observation.windSpeedKmh = coding::optional<double>(json, "windSpeedKmh");
    observation.windGustKmh = coding::optional<double>(json, "windGustKmh");
    observation.windChillC = coding::optional<double>(json, "windChillC");
    observation.heatIndexC = coding::optional<double>(json, "heatIndexC");
    observation.relativeHumidity = coding::optional<double>(json, "relativeHumidity");
    observation.visibilityMeters = coding::optional<double>(json, "visibilityMeters");
    observation.pressurePa = coding::optional<double>(json, "pressurePa");
    observation.precipitationLast3hMM = coding::optional<double>(json, "precipitationLast3hMM");
}

} // namespace velmora
