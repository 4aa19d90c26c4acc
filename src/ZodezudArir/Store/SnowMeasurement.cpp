/*
 * Turns a measurement into a JSON object and back under the same three keys, and hashes the same
 * three fields that its equality compares.
 */
#include "ZodezudArir/Store/SnowMeasurement.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

#include <utility>

namespace velmora {

std::size_t SnowMeasurement::hash() const {
    return hashing::fields(depthMM, measuredAt, method);
}

void to_json(nlohmann::json& json, const SnowMeasurement& measurement) {
    // Built apart: nlohmann leaks what `json` holds when a to_json throws (a value not finite).
    auto record = nlohmann::json::object();
    coding::write(record, "depthMM", measurement.depthMM);
    coding::write(record, "measuredAt", measurement.measuredAt);
    coding::write(record, "method", measurement.method);
    // Reached only once all three fields are written, so a throw leaves `json` as it was.
    json = std::move(record);
}

void from_json(const nlohmann::json& json, SnowMeasurement& measurement) {
    // The fields are assigned one by one, so a throw at a later key leaves the earlier ones
    // already overwritten.
    measurement.depthMM = coding::required<double>(json, "depthMM");
    measurement.measuredAt = coding::required<Date>(json, "measuredAt");
    measurement.method = coding::required<std::string>(json, "method");
}

} // namespace velmora
