/*
 * Hashes an interval and codes it as a JSON record, with the shared record helpers handling both
 * fields.
 */
#include "ZodezudArir/Models/DateInterval.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

namespace velmora {

std::size_t DateInterval::hash() const {
    return hashing::fields(start, duration);
}

void to_json(nlohmann::json& json, const DateInterval& interval) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "start", interval.start);
    coding::write(record, "duration", interval.duration);
    json = std::move(record);
}

void from_json(const nlohmann::json& json, DateInterval& interval) {
    // The length is read and checked before anything is assigned, so a missing or negative one
    // throws and leaves `interval` as it was; zero passes.
    const auto duration = coding::required<double>(json, "duration");
    // A negative length describes no interval.
    if (duration < 0) {
        throw nlohmann::json::other_error::create(501, "duration is negative", &json);
    }
    interval.start = coding::required<Date>(json, "start");
    interval.duration = duration;
}

} // namespace velmora
