#pragma once

#include "ZodezudArir/Models/Date.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace velmora {

// One period of a text or hourly forecast. Wind stays the document's own text, never parsed.
struct ForecastPeriod {
    // The period's number in its document (the first is 1); also its identity.
    std::int64_t number = 0;
    std::string name{};
    Date start{};
    Date end{};
    bool isDaytime = false;
    std::optional<double> temperatureC{};
    std::optional<std::string> windSpeedText{};
    std::optional<std::string> windDirectionText{};
    std::string shortForecast{};
    std::string detailedForecast{};
    // Percent, 0 to 100.
    std::optional<double> precipitationChance{};
    std::optional<std::string> iconURL{};

    std::int64_t id() const { return number; }

    bool operator==(const ForecastPeriod&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const ForecastPeriod& period);
void from_json(const nlohmann::json& json, ForecastPeriod& period);

} // namespace velmora

template <> struct std::hash<velmora::ForecastPeriod> {
    std::size_t operator()(const velmora::ForecastPeriod& period) const { return period.hash(); }
};
