#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/ForecastPeriod.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace velmora {

// The periods of one forecast document, in document order, with its update time.
struct Forecast {
    std::optional<Date> updated{};
    std::vector<ForecastPeriod> periods{};

    bool operator==(const Forecast&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const Forecast& forecast);
void from_json(const nlohmann::json& json, Forecast& forecast);

} // namespace velmora

template <> struct std::hash<velmora::Forecast> {
    std::size_t operator()(const velmora::Forecast& forecast) const { return forecast.hash(); }
};
