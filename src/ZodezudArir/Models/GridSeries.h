#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/DateInterval.h"
#include "ZodezudArir/Models/IntervalValue.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <vector>

namespace velmora {

// One quantity of a gridded forecast. The values stay in their maker's order; nothing here
// relies on them being sorted or free of overlaps.
struct GridSeries {
    std::vector<IntervalValue> values{};

    // The value of the first interval holding `date` (start included, end excluded).
    std::optional<double> value(Date date) const;
    // The total of an amount over `window`, partly covered intervals prorated; none when an
    // overlapping value is absent or the overlaps fall more than 60 s short of the window.
    std::optional<double> accumulation(const DateInterval& window) const;
    // The largest value among the intervals overlapping `window`, each taken whole.
    std::optional<double> maximum(const DateInterval& window) const;

    bool operator==(const GridSeries&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const GridSeries& series);
void from_json(const nlohmann::json& json, GridSeries& series);

} // namespace velmora

template <> struct std::hash<velmora::GridSeries> {
    std::size_t operator()(const velmora::GridSeries& series) const { return series.hash(); }
};
