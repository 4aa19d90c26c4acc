#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentObject.h"

#include <cmath>

namespace velmora::NWSDecoding {

namespace {

using json = nlohmann::json;

// Only "C" exactly means Celsius; every other unit, and none, is Fahrenheit. A temperature that
// is not finite, before or after the conversion, is not reported.
std::optional<double> celsius(std::optional<double> temperature,
                              std::optional<std::string_view> unit) {
    if (!temperature) {
        return std::nullopt;
    }
    const double converted = unit == "C" ? *temperature : ((*temperature + (-32)) * 5) / 9;
    return std::isfinite(converted) ? std::optional(converted) : std::nullopt;
}

// One period record; none when its start or end cannot be read.
std::optional<ForecastPeriod> readPeriod(const json& value) {
    const NWSDocumentObject period(value);
    const auto number = period.requiredInteger("number");
    const auto name = period.optionalString("name");
    const auto startText = period.requiredString("startTime");
    const auto endText = period.requiredString("endTime");
    const auto isDaytime = period.optionalBool("isDaytime");
    const auto temperature = period.optionalNumber("temperature");
    const auto temperatureUnit = period.optionalString("temperatureUnit");
    const auto windSpeed = period.optionalString("windSpeed");
    const auto windDirection = period.optionalString("windDirection");
    const auto shortForecast = period.optionalString("shortForecast");
    const auto detailedForecast = period.optionalString("detailedForecast");
    const auto precipitation = period.optionalQuantity("probabilityOfPrecipitation");
    const auto icon = period.optionalURL("icon");

    const auto start = date(startText);
    const auto end = date(endText);
    if (!start || !end) {
        return std::nullopt;
    }
    return ForecastPeriod{
        .number = number,
        .name = std::string(name.value_or("")),
        .start = *start,
        .end = *end,
        .isDaytime = isDaytime.value_or(true),
        .temperatureC = celsius(temperature, temperatureUnit),
        .windSpeedText = ownedText(windSpeed),
        .windDirectionText = ownedText(windDirection),
        .shortForecast = std::string(shortForecast.value_or("")),
        .detailedForecast = std::string(detailedForecast.value_or("")),
        .precipitationChance = precipitation ? precipitation->value : std::nullopt,
        .iconURL = ownedText(icon),
    };
}

Forecast readForecast(const json& document) {
    const auto props = NWSDocumentObject(document).requiredObject("properties");
    const auto updateTime = props.optionalString("updateTime");
    const auto updated = props.optionalString("updated");
    // "updated" stands in only for a missing "updateTime", not for an unreadable one.
    Forecast result{.updated = date(updateTime ? updateTime : updated), .periods = {}};
    for (const auto& period : props.requiredArray("periods")) {
        if (auto converted = readPeriod(period)) {
            result.periods.push_back(std::move(*converted));
        }
    }
    return result;
}

} // namespace

Forecast forecast(std::string_view body) {
    return readDocument(body, "the forecast", readForecast);
}

} // namespace velmora::NWSDecoding
