#pragma once

#include "ZodezudArir/Models/DateInterval.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace velmora {

// One value of a gridded series and the time over which it holds, in the series' unit.
struct IntervalValue {
    DateInterval interval{};
    std::optional<double> value{};

    bool operator==(const IntervalValue&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const IntervalValue& value);
void from_json(const nlohmann::json& json, IntervalValue& value);

} // namespace velmora

template <> struct std::hash<velmora::IntervalValue> {
    std::size_t operator()(const velmora::IntervalValue& value) const { return value.hash(); }
};
