/*
 * Works out an entry's derived values and its hash, and turns it into JSON and back. Writer and
 * reader name the same twelve keys, so a key changed in one must change in the other, and journals
 * already on disk hold the old name. The nested measurements, photos and snapshots go through
 * their own conversions.
 */
#include "ZodezudArir/Store/StormEntry.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

#include <algorithm>
#include <utility>

namespace velmora {

std::optional<double> StormEntry::largestMeasurementMM() const {
    // On an empty list max_element returns the end iterator, which must not be dereferenced.
    if (measurements.empty()) {
        return std::nullopt;
    }
    return std::max_element(measurements.begin(), measurements.end(),
                            [](const SnowMeasurement& a, const SnowMeasurement& b) {
                                // Compares depth alone; depths of 80, 120 and 95 give 120,
                                // whatever the order or time of measuring.
                                return a.depthMM < b.depthMM;
                            })
        ->depthMM;
}

bool StormEntry::hasValidDates() const {
    // An end equal to the start is valid: for a start at 100, ends at 100 and 101 pass and 99
    // fails.
    return !endedAt || *endedAt >= startedAt;
}

std::size_t StormEntry::hash() const {
    // Entries that compare equal must hash alike, so only members that the defaulted equality
    // compares may go in here.
    return hashing::fields(id, title, startedAt, endedAt, placeName, coordinate, measurements,
                           notes, photos, snapshots, createdAt, updatedAt);
}

void to_json(nlohmann::json& json, const StormEntry& entry) {
    // Built apart: nlohmann leaks what `json` holds when a to_json throws (a value not finite).
    auto record = nlohmann::json::object();
    coding::write(record, "id", entry.id);
    coding::write(record, "title", entry.title);
    coding::write(record, "startedAt", entry.startedAt);
    coding::write(record, "endedAt", entry.endedAt);
    coding::write(record, "placeName", entry.placeName);
    coding::write(record, "coordinate", entry.coordinate);
    coding::write(record, "measurements", entry.measurements);
    coding::write(record, "notes", entry.notes);
    coding::write(record, "photos", entry.photos);
    coding::write(record, "snapshots", entry.snapshots);
    coding::write(record, "createdAt", entry.createdAt);
    coding::write(record, "updatedAt", entry.updatedAt);
    // `json` is replaced only when the whole record has been built, so a throw above leaves it
    // unchanged.
    json = std::move(record);
}

void from_json(const nlohmann::json& json, StormEntry& entry) {
    // Fields are assigned in turn: when a later key fails, `entry` is left partly overwritten and
    // should be dropped.
    entry.id = coding::required<Uuid>(json, "id");
    entry.title = coding::required<std::string>(json, "title");
    entry.startedAt = coding::required<Date>(json, "startedAt");
    entry.endedAt = coding::optional<Date>(json, "endedAt");
    entry.placeName = coding::required<std::string>(json, "placeName");
    entry.coordinate = coding::optional<Coordinate>(json, "coordinate");
    entry.measurements = coding::required<std::vector<SnowMeasurement>>(json, "measurements");
    entry.notes = coding::required<std::string>(json, "notes");
    entry.photos = coding::required<std::vector<JournalPhoto>>(json, "photos");
    entry.snapshots = coding::required<std::vector<ConditionSnapshot>>(json, "snapshots");
    entry.createdAt = coding::required<Date>(json, "createdAt");
    entry.updatedAt = coding::required<Date>(json, "updatedAt");
}

} // namespace velmora
