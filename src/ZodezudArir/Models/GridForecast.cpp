/*
 * Sums forecast snowfall over a span of hours, and hashes and codes the whole set of grid series.
 * The snowfall question is turned into a DateInterval and answered by the snowfall series itself.
 * In the JSON record the update time may be missing, while the series are required.
 */
#include "ZodezudArir/Models/GridForecast.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

namespace velmora {

std::optional<double> GridForecast::snowfall(Date start, double hours) const {
    // Written as a negated comparison so that NaN is turned away along with negative hours; zero
    // passes.
    if (!(hours >= 0)) {
        return std::nullopt;
    }
    // DateInterval counts in seconds, so 6 hours become 21600.
    return snowfallAmount.accumulation(DateInterval{start, hours * 3600});
}

std::size_t GridForecast::hash() const {
    // Two forecasts with the same series but different update times are meant to differ, so
    // `updated` is hashed too.
    return hashing::fields(updated, temperature, apparentTemperature, windDirection, windSpeed,
                           windGust, snowfallAmount, quantitativePrecipitation,
                           probabilityOfPrecipitation);
}

void to_json(nlohmann::json& json, const GridForecast& forecast) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "updated", forecast.updated);
    coding::write(record, "temperature", forecast.temperature);
    coding::write(record, "apparentTemperature", forecast.apparentTemperature);
    coding::write(record, "windDirection", forecast.windDirection);
    coding::write(record, "windSpeed", forecast.windSpeed);
    coding::write(record, "windGust", forecast.windGust);
    coding::write(record, "snowfallAmount", forecast.snowfallAmount);
    coding::write(record, "quantitativePrecipitation", forecast.quantitativePrecipitation);
    coding::write(record, "probabilityOfPrecipitation", forecast.probabilityOfPrecipitation);
    // Built aside and moved in at the end, so `json` keeps its old content if writing a series
    // throws.
    json = std::move(record);
}

// The keys must stay the same as in to_json. Members are replaced one after another, so when a
// later series is missing, the earlier ones already hold the new values.
void from_json(const nlohmann::json& json, GridForecast& forecast) {
    forecast.updated = coding::optional<Date>(json, "updated");
    forecast.temperature = coding::required<GridSeries>(json, "temperature");
    forecast.apparentTemperature = coding::required<GridSeries>(json, "apparentTemperature");
    forecast.windDirection = coding::required<GridSeries>(json, "windDirection");
    forecast.windSpeed = coding::required<GridSeries>(json, "windSpeed");
    forecast.windGust = coding::required<GridSeries>(json, "windGust");
    forecast.snowfallAmount = coding::required<GridSeries>(json, "snowfallAmount");
    forecast.quantitativePrecipitation =
        coding::required<GridSeries>(json, "quantitativePrecipitation");
    forecast.probabilityOfPrecipitation =
        coding::required<GridSeries>(json, "probabilityOfPrecipitation");
}

} // namespace velmora
