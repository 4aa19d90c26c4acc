/*
 * Decides whether an alert is in force, derives its display style, and converts the whole record
 * to and from JSON. The activity check rests on the status, the message type and the end time
 * chosen by `endsOrExpires`. The JSON functions mirror each other: member names and field types
 * must match in both, or a written alert cannot be read back in full.
 */
#include "ZodezudArir/Models/WeatherAlert.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

namespace velmora {

// `ends` wins whenever it is present, even if `expires` is earlier. With `expires` at 15:00 and
// `ends` at 18:00 the alert still counts as active at 16:00.
std::optional<Date> WeatherAlert::endsOrExpires() const {
    return ends ? ends : expires;
}

bool WeatherAlert::isActive(Date date) const {
    // The comparison is exact, so "actual" in lower case or an empty status makes the alert
    // inactive whatever its times say.
    if (status != "Actual" || messageType == "Cancel") {
        return false;
    }
    const auto end = endsOrExpires();
    // An alert with neither time never runs out. The end itself is excluded: an alert ending at
    // 18:00 is already inactive at 18:00.
    return !end || *end > date;
}

HazardStyle WeatherAlert::hazard() const {
    // Worked out from `event` on each call rather than stored, so it cannot disagree with a
    // changed event name.
    return HazardStyle::forEvent(event);
}

std::size_t WeatherAlert::hash() const {
    // Lists the same 21 fields the defaulted `operator==` compares. A field added to the struct
    // should be added here too; leaving it out keeps hashes valid but makes alerts differing only
    // in that field collide.
    return hashing::fields(id, event, headline, description, instruction, severity, urgency,
                           certainty, status, messageType, sent, effective, onset, expires, ends,
                           senderName, areaDescription, affectedZones, geometry, webURL,
                           references);
}

void to_json(nlohmann::json& json, const WeatherAlert& alert) {
    // Starts as an empty object, not null, and is moved into `json` only once all members are
    // written.
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "id", alert.id);
    coding::write(record, "event", alert.event);
    coding::write(record, "headline", alert.headline);
    coding::write(record, "description", alert.description);
    coding::write(record, "instruction", alert.instruction);
    coding::write(record, "severity", alert.severity);
    coding::write(record, "urgency", alert.urgency);
    coding::write(record, "certainty", alert.certainty);
    coding::write(record, "status", alert.status);
    coding::write(record, "messageType", alert.messageType);
    coding::write(record, "sent", alert.sent);
    coding::write(record, "effective", alert.effective);
    coding::write(record, "onset", alert.onset);
    coding::write(record, "expires", alert.expires);
    coding::write(record, "ends", alert.ends);
    coding::write(record, "senderName", alert.senderName);
    coding::write(record, "areaDescription", alert.areaDescription);
    coding::write(record, "affectedZones", alert.affectedZones);
    coding::write(record, "geometry", alert.geometry);
    coding::write(record, "webURL", alert.webURL);
    coding::write(record, "references", alert.references);
    json = std::move(record);
}

void from_json(const nlohmann::json& json, WeatherAlert& alert) {
    using Texts = std::vector<std::string>;
    // Fields are assigned one by one, so an exception partway leaves the earlier ones already
    // overwritten. Use of `required` or `optional` follows whether the struct member is a
    // `std::optional`. The classification words are taken as any string, without a check against
    // known values.
    alert.id = coding::required<std::string>(json, "id");
    alert.event = coding::required<std::string>(json, "event");
    alert.headline = coding::optional<std::string>(json, "headline");
    alert.description = coding::required<std::string>(json, "description");
    alert.instruction = coding::optional<std::string>(json, "instruction");
    alert.severity = coding::required<std::string>(json, "severity");
    alert.urgency = coding::required<std::string>(json, "urgency");
    alert.certainty = coding::required<std::string>(json, "certainty");
    alert.status = coding::required<std::string>(json, "status");
    alert.messageType = coding::required<std::string>(json, "messageType");
    alert.sent = coding::optional<Date>(json, "sent");
    alert.effective = coding::optional<Date>(json, "effective");
    alert.onset = coding::optional<Date>(json, "onset");
    alert.expires = coding::optional<Date>(json, "expires");
    alert.ends = coding::optional<Date>(json, "ends");
    alert.senderName = coding::optional<std::string>(json, "senderName");
    alert.areaDescription = coding::required<std::string>(json, "areaDescription");
    alert.affectedZones = coding::required<Texts>(json, "affectedZones");
    alert.geometry = coding::optional<GeoShape>(json, "geometry");
    alert.webURL = coding::optional<std::string>(json, "webURL");
    alert.references = coding::required<Texts>(json, "references");
}

} // namespace velmora
