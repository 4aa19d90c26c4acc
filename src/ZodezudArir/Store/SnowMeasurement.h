#pragma once

#include "ZodezudArir/Models/Date.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace velmora {

// One of the user's own snow depth measurements; it has no identity of its own.
struct SnowMeasurement {
    double depthMM = 0;
    Date measuredAt;
    // How it was measured, free text.
    std::string method;

    bool operator==(const SnowMeasurement&) const = default;

    std::size_t hash() const;
};

// Every key is required.
void to_json(nlohmann::json& json, const SnowMeasurement& measurement);
void from_json(const nlohmann::json& json, SnowMeasurement& measurement);

} // namespace velmora

template <> struct std::hash<velmora::SnowMeasurement> {
    std::size_t operator()(const velmora::SnowMeasurement& measurement) const {
        return measurement.hash();
    }
};
