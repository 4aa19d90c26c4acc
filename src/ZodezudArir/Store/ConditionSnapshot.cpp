/*
 * Hashes a snapshot and converts it to and from a JSON object. The writing side fills a separate
 * record and moves it into the result last, so a failed write leaves the caller's JSON as it was.
 * Reading must use the same keys.
 */
#include "ZodezudArir/Store/ConditionSnapshot.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

#include <utility>

namespace velmora {

// A new member joins the defaulted == by itself but has to be added here, and to both JSON
// functions, by hand.
std::size_t ConditionSnapshot::hash() const {
    return hashing::fields(id, placeName, capturedAt, observation, forecastSnow24hMM, alertEvents,
                           source);
}

void to_json(nlohmann::json& json, const ConditionSnapshot& snapshot) {
    // Built apart: nlohmann leaks what `json` holds when a to_json throws (a value not finite).
    auto record = nlohmann::json::object();
    coding::write(record, "id", snapshot.id);
    coding::write(record, "placeName", snapshot.placeName);
    coding::write(record, "capturedAt", snapshot.capturedAt);
    coding::write(record, "observation", snapshot.observation);
    coding::write(record, "forecastSnow24hMM", snapshot.forecastSnow24hMM);
    coding::write(record, "alertEvents", snapshot.alertEvents);
    coding::write(record, "source", snapshot.source);
    json = std::move(record);
}

// Fields are assigned in turn, so a throw on a later key leaves the earlier ones already
// overwritten; the caller must then discard the snapshot.
void from_json(const nlohmann::json& json, ConditionSnapshot& snapshot) {
    snapshot.id = coding::required<Uuid>(json, "id");
    snapshot.placeName = coding::required<std::string>(json, "placeName");
    snapshot.capturedAt = coding::required<Date>(json, "capturedAt");
    snapshot.observation = coding::optional<StationObservation>(json, "observation");
    snapshot.forecastSnow24hMM = coding::optional<double>(json, "forecastSnow24hMM");
    snapshot.alertEvents = coding::required<std::vector<std::string>>(json, "alertEvents");
    snapshot.source = coding::required<DataSource>(json, "source");
}

} // namespace velmora
