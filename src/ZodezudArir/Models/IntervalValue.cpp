/*
 * Hashes a forecast value with its interval and converts the pair to and from JSON, leaving the
 * value out when it is absent.
 */
#include "ZodezudArir/Models/IntervalValue.h"

#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

namespace velmora {

std::size_t IntervalValue::hash() const {
    return hashing::fields(interval, value);
}

void to_json(nlohmann::json& json, const IntervalValue& value) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "interval", value.interval);
    coding::write(record, "value", value.value);
    json = std::move(record);
}

void from_json(const nlohmann::json& json, IntervalValue& value) {
    value.interval = coding::required<DateInterval>(json, "interval");
    // Absent must stay distinct from zero, because GridSeries::accumulation gives no total when an
    // overlapping value is absent.
    value.value = coding::optional<double>(json, "value");
}

} // namespace velmora
