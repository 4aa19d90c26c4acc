/*
 * Hashes one forecast period and converts it to and from a flat JSON record. Writing and reading
 * go through the shared record helpers and must use the same key for a field, or a written record
 * would not read back. Fields that are std::optional in the struct are read as optional, the
 * others as required.
 */
#include "ZodezudArir/Models/ForecastPeriod.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

namespace velmora {

std::size_t ForecastPeriod::hash() const {
    // Covers the same fields as the defaulted equality; a field added to the struct belongs here
    // and in both coding functions.
    return hashing::fields(number, name, start, end, isDaytime, temperatureC, windSpeedText,
                           windDirectionText, shortForecast, detailedForecast, precipitationChance,
                           iconURL);
}

void to_json(nlohmann::json& json, const ForecastPeriod& period) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "number", period.number);
    coding::write(record, "name", period.name);
    coding::write(record, "start", period.start);
    coding::write(record, "end", period.end);
    coding::write(record, "isDaytime", period.isDaytime);
    coding::write(record, "temperatureC", period.temperatureC);
    coding::write(record, "windSpeedText", period.windSpeedText);
    coding::write(record, "windDirectionText", period.windDirectionText);
    coding::write(record, "shortForecast", period.shortForecast);
    coding::write(record, "detailedForecast", period.detailedForecast);
    coding::write(record, "precipitationChance", period.precipitationChance);
    coding::write(record, "iconURL", period.iconURL);
    // The finished record replaces `json` in one step, so a throw while writing a field leaves the
    // old content in place.
    json = std::move(record);
}

// Fields are assigned as they are read, so an exception part way through leaves `period` with a
// mix of new and old values.
void from_json(const nlohmann::json& json, ForecastPeriod& period) {
    period.number = coding::required<std::int64_t>(json, "number");
    period.name = coding::required<std::string>(json, "name");
    period.start = coding::required<Date>(json, "start");
    period.end = coding::required<Date>(json, "end");
    period.isDaytime = coding::required<bool>(json, "isDaytime");
    period.temperatureC = coding::optional<double>(json, "temperatureC");
    period.windSpeedText = coding::optional<std::string>(json, "windSpeedText");
    period.windDirectionText = coding::optional<std::string>(json, "windDirectionText");
    period.shortForecast = coding::required<std::string>(json, "shortForecast");
    period.detailedForecast = coding::required<std::string>(json, "detailedForecast");
    period.precipitationChance = coding::optional<double>(json, "precipitationChance");
    period.iconURL = coding::optional<std::string>(json, "iconURL");
}

} // namespace velmora
