#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Date.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace velmora {

// One observation of one station. Every value is metric and its field name carries its unit;
// an absent value was not reported.
struct StationObservation {
    std::string stationID{};
    std::optional<std::string> stationName{};
    std::optional<Coordinate> stationCoordinate{};
    Date timestamp{};
    std::optional<std::string> textDescription{};
    std::optional<double> temperatureC{};
    std::optional<double> dewpointC{};
    std::optional<double> windDirectionDegrees{};
    std::optional<double> windSpeedKmh{};
    std::optional<double> windGustKmh{};
    std::optional<double> windChillC{};
    std::optional<double> heatIndexC{};
    std::optional<double> relativeHumidity{};
    std::optional<double> visibilityMeters{};
    std::optional<double> pressurePa{};
    std::optional<double> precipitationLast3hMM{};

    bool operator==(const StationObservation&) const = default;

    std::size_t hash() const;
};

// The storm journal keeps observations in this form, so it must stay readable: keys are the
// field names, absent values are left out, and only "stationID" and "timestamp" are required.
void to_json(nlohmann::json& json, const StationObservation& observation);
void from_json(const nlohmann::json& json, StationObservation& observation);

} // namespace velmora

template <> struct std::hash<velmora::StationObservation> {
    std::size_t operator()(const velmora::StationObservation& observation) const {
        return observation.hash();
    }
};
