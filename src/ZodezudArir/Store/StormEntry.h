#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Uuid.h"
#include "ZodezudArir/Store/ConditionSnapshot.h"
#include "ZodezudArir/Store/JournalPhoto.h"
#include "ZodezudArir/Store/SnowMeasurement.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// One storm in the user's journal: the user's own measurements, notes and photos, kept apart
// from the official conditions captured in its snapshots.
struct StormEntry {
    Uuid id;
    std::string title;
    Date startedAt;
    // Absent while the storm is open.
    std::optional<Date> endedAt;
    // Where the user was, as text; may be empty.
    std::string placeName;
    std::optional<Coordinate> coordinate;
    // In the order added.
    std::vector<SnowMeasurement> measurements;
    std::string notes;
    std::vector<JournalPhoto> photos;
    std::vector<ConditionSnapshot> snapshots;
    Date createdAt;
    Date updatedAt;

    // The greatest measured depth; absent without measurements.
    std::optional<double> largestMeasurementMM() const;
    // An open storm, or one that does not end before it starts.
    bool hasValidDates() const;

    bool operator==(const StormEntry&) const = default;

    std::size_t hash() const;
};

// "endedAt" and "coordinate" are left out when absent; every other key is required, and a record
// inside that fails to read fails the entry.
void to_json(nlohmann::json& json, const StormEntry& entry);
void from_json(const nlohmann::json& json, StormEntry& entry);

} // namespace velmora

template <> struct std::hash<velmora::StormEntry> {
    std::size_t operator()(const velmora::StormEntry& entry) const { return entry.hash(); }
};
