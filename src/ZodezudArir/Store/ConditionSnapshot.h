#pragma once

#include "ZodezudArir/Models/DataSource.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/StationObservation.h"
#include "ZodezudArir/Models/Uuid.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The official conditions at one saved place, kept exactly as they were when captured.
struct ConditionSnapshot {
    Uuid id;
    std::string placeName;
    Date capturedAt;
    std::optional<StationObservation> observation;
    // Forecast snowfall over the next 24 hours.
    std::optional<double> forecastSnow24hMM;
    // NWS event names of the alerts in force at the place.
    std::vector<std::string> alertEvents;
    DataSource source = DataSource::nws;

    bool operator==(const ConditionSnapshot&) const = default;

    std::size_t hash() const;
};

// "observation" and "forecastSnow24hMM" are left out when absent; every other key is required.
void to_json(nlohmann::json& json, const ConditionSnapshot& snapshot);
void from_json(const nlohmann::json& json, ConditionSnapshot& snapshot);

} // namespace velmora

template <> struct std::hash<velmora::ConditionSnapshot> {
    std::size_t operator()(const velmora::ConditionSnapshot& snapshot) const {
        return snapshot.hash();
    }
};
