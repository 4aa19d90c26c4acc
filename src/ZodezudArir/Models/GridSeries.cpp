#include "ZodezudArir/Models/GridSeries.h"

#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

#include <algorithm>

namespace velmora {

namespace {

// Seconds that two intervals share; zero or less when they only touch or lie apart.
double overlap(const DateInterval& window, const DateInterval& interval) {
    return std::min(window.end(), interval.end()) - std::max(window.start, interval.start);
}

// The covered time may fall this far short of a window and still give a total.
constexpr double coverageSlack = 60;

} // namespace

std::optional<double> GridSeries::value(Date date) const {
    for (const auto& entry : values) {
        if (entry.interval.start <= date && date < entry.interval.end()) {
            return entry.value;
        }
    }
    return std::nullopt;
}

std::optional<double> GridSeries::accumulation(const DateInterval& window) const {
    double sum = 0;
    double covered = 0;
    for (const auto& entry : values) {
        const double shared = overlap(window, entry.interval);
        if (!(shared > 0)) {
            continue;
        }
        if (!entry.value) {
            return std::nullopt;
        }
        covered += shared;
        // The value is an amount for the whole interval; the part inside the window counts.
        sum += (shared * *entry.value) / std::max(1.0, entry.interval.duration);
    }
    if (covered + coverageSlack >= window.duration) {
        return sum;
    }
    return std::nullopt;
}

std::optional<double> GridSeries::maximum(const DateInterval& window) const {
    std::optional<double> largest;
    for (const auto& entry : values) {
        if (overlap(window, entry.interval) > 0 && entry.value &&
            (!largest || *entry.value > *largest)) {
            largest = entry.value;
        }
    }
    return largest;
}

std::size_t GridSeries::hash() const {
    return hashing::fields(values);
}

void to_json(nlohmann::json& json, const GridSeries& series) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "values", series.values);
    json = std::move(record);
}

void from_json(const nlohmann::json& json, GridSeries& series) {
    series.values = coding::required<std::vector<IntervalValue>>(json, "values");
}

} // namespace velmora
