#pragma once

#include "ZodezudArir/Models/Date.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>

namespace velmora {

// A stretch of time: a start and a length in seconds (zero or more).
struct DateInterval {
    Date start{};
    double duration = 0;

    constexpr Date end() const { return start + duration; }

    bool operator==(const DateInterval&) const = default;

    std::size_t hash() const;
};

// Coded as {"start": date, "duration": seconds}.
void to_json(nlohmann::json& json, const DateInterval& interval);
void from_json(const nlohmann::json& json, DateInterval& interval);

} // namespace velmora

template <> struct std::hash<velmora::DateInterval> {
    std::size_t operator()(const velmora::DateInterval& interval) const { return interval.hash(); }
};
