/*
 * Hashes a forecast and codes it as a JSON record whose periods are coded by their own functions.
 */
#include "ZodezudArir/Models/Forecast.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

namespace velmora {

std::size_t Forecast::hash() const {
    return hashing::fields(updated, periods);
}

void to_json(nlohmann::json& json, const Forecast& forecast) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "updated", forecast.updated);
    coding::write(record, "periods", forecast.periods);
    json = std::move(record);
}

void from_json(const nlohmann::json& json, Forecast& forecast) {
    // The update time may be missing, but `periods` is required; if reading it throws, `updated`
    // has already been replaced.
    forecast.updated = coding::optional<Date>(json, "updated");
    forecast.periods = coding::required<std::vector<ForecastPeriod>>(json, "periods");
}

} // namespace velmora
