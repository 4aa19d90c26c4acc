/*
 * Reads both the text and the hourly forecast, which share one shape: an object of properties
 * holding an update time and a list of periods. Each period is gathered into a PeriodRecord of
 * optionals, then turned into a ForecastPeriod with defaults and Celsius temperatures. A missing
 * required member fails the whole forecast, while a start or end that is present but unreadable
 * drops just that period.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentValue.h"

#include <cmath>

namespace velmora::NWSDecoding {

namespace {

// Only "C" exactly means Celsius; every other unit, and none, is Fahrenheit. A temperature that
// is not finite, before or after the conversion, is not reported.
std::optional<double> celsius(std::optional<double> temperature,
                              std::optional<std::string_view> unit) {
    if (!temperature) {
        return std::nullopt;
    }
    // 50 without a unit becomes (50 - 32) * 5 / 9 = 10, and 50 with "C" stays 50. An absent unit
    // compares unequal to "C" and so takes the Fahrenheit branch.
    const double converted = unit == "C" ? *temperature : ((*temperature + (-32)) * 5) / 9;
    return std::isfinite(converted) ? std::optional(converted) : std::nullopt;
}

// The members of one period record.
struct PeriodRecord {
    // Required, as are startTime and endTime; the other members have a default or stay absent.
    std::optional<std::int64_t> number;
    std::optional<std::string_view> name;
    std::optional<std::string_view> startTime;
    std::optional<std::string_view> endTime;
    // Daytime is assumed when this is absent.
    std::optional<bool> isDaytime;
    std::optional<double> temperature;
    std::optional<std::string_view> temperatureUnit;
    std::optional<std::string_view> windSpeed;
    std::optional<std::string_view> windDirection;
    std::optional<std::string_view> shortForecast;
    std::optional<std::string_view> detailedForecast;
    // Just its number reaches the forecast, without a unit conversion or a look at the quality
    // flag.
    std::optional<Quantity> precipitation;
    std::optional<std::string_view> icon;
};

// The text members of a period record, by key.
constexpr std::pair<std::string_view, std::optional<std::string_view> PeriodRecord::*>
    textMembers[] = {
        {"name", &PeriodRecord::name},
        {"startTime", &PeriodRecord::startTime},
        {"endTime", &PeriodRecord::endTime},
        {"temperatureUnit", &PeriodRecord::temperatureUnit},
        {"windSpeed", &PeriodRecord::windSpeed},
        {"windDirection", &PeriodRecord::windDirection},
        {"shortForecast", &PeriodRecord::shortForecast},
        {"detailedForecast", &PeriodRecord::detailedForecast},
};

// Handles the five members that need a reader of their own, then leaves the rest to the table. The
// result is false for a key that neither knows.
bool readPeriodMember(std::string_view key, NWSDocumentValue& member, PeriodRecord& period) {
    if (key == "number") {
        period.number = member.optionalInteger();
    } else if (key == "isDaytime") {
        period.isDaytime = member.optionalBool();
    } else if (key == "temperature") {
        period.temperature = member.optionalNumber();
    } else if (key == "probabilityOfPrecipitation") {
        period.precipitation = member.optionalQuantity();
    } else if (key == "icon") {
        period.icon = member.optionalURL();
    } else {
        return readMember(textMembers, key, period, [&] { return member.optionalString(); });
    }
    return true;
}

// One period record; none when its start or end cannot be read.
std::optional<ForecastPeriod> readPeriod(NWSDocumentValue value) {
    PeriodRecord period;
    value.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        return readPeriodMember(key, member, period);
    });
    // required runs on all three before the date test, so a period whose start is unreadable still
    // fails the document when its endTime is missing.
    const auto number = required(period.number);
    const auto start = date(required(period.startTime));
    const auto end = date(required(period.endTime));
    if (!start || !end) {
        return std::nullopt;
    }
    return ForecastPeriod{
        .number = number,
        .name = std::string(period.name.value_or("")),
        .start = *start,
        .end = *end,
        .isDaytime = period.isDaytime.value_or(true),
        .temperatureC = celsius(period.temperature, period.temperatureUnit),
        .windSpeedText = ownedText(period.windSpeed),
        .windDirectionText = ownedText(period.windDirection),
        .shortForecast = std::string(period.shortForecast.value_or("")),
        .detailedForecast = std::string(period.detailedForecast.value_or("")),
        .precipitationChance = period.precipitation ? period.precipitation->value : std::nullopt,
        .iconURL = ownedText(period.icon),
    };
}

std::vector<ForecastPeriod> readPeriods(NWSDocumentValue value) {
    std::vector<ForecastPeriod> periods;
    value.forEachElement([&](NWSDocumentValue period) {
        // Numbers come from the document and are not reassigned: if the second of periods 1, 2 and
        // 3 is dropped, 1 and 3 remain.
        if (auto converted = readPeriod(period)) {
            periods.push_back(std::move(*converted));
        }
    });
    return periods;
}

Forecast readProperties(NWSDocumentValue value) {
    // Both times are held until the loop ends, because "updated" may come before "updateTime".
    std::optional<std::string_view> updateTime;
    std::optional<std::string_view> updated;
    // Absent and empty differ: missing or null periods fail the document, while an empty array
    // gives a forecast without periods.
    std::optional<std::vector<ForecastPeriod>> periods;
    value.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "updateTime") {
            updateTime = member.optionalString();
        } else if (key == "updated") {
            updated = member.optionalString();
        } else if (key == "periods") {
            periods = member.optional(readPeriods);
        } else {
            return false;
        }
        return true;
    });
    // "updated" stands in only for a missing "updateTime", not for an unreadable one.
    return Forecast{.updated = date(updateTime ? updateTime : updated),
                    .periods = required(std::move(periods))};
}

Forecast readForecast(NWSDocumentValue document) {
    return document.requiredMember("properties", readProperties);
}

} // namespace

// The phrase is the same for the text and hourly forecasts, so an error does not tell which one
// was being read.
Forecast forecast(std::string_view body) {
    return readDocument(body, "the forecast", readForecast);
}

} // namespace velmora::NWSDecoding
