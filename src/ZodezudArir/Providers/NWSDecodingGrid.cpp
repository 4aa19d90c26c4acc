#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentObject.h"

namespace velmora::NWSDecoding {

namespace {

using json = nlohmann::json;

// A series record: every entry whose valid time reads, its value converted by the series' unit.
GridSeries readSeries(const NWSDocumentObject& props, std::string_view key) {
    GridSeries series;
    const auto record = props.optionalObject(key);
    if (!record) {
        return series;
    }
    const auto unit = record->optionalString("uom");
    const auto& values = record->requiredArray("values");
    series.values.reserve(values.size());
    for (const auto& value : values) {
        const NWSDocumentObject entry(value);
        const auto interval = validTime(entry.requiredString("validTime"));
        const auto number = entry.optionalNumber("value");
        if (!interval) {
            continue;
        }
        series.values.push_back(IntervalValue{
            .interval = *interval,
            .value = number ? finiteNormalized(*number, unit) : std::nullopt,
        });
    }
    return series;
}

GridForecast readGrid(const json& document) {
    const auto props = NWSDocumentObject(document).requiredObject("properties");
    return GridForecast{
        .updated = date(props.optionalString("updateTime")),
        .temperature = readSeries(props, "temperature"),
        .apparentTemperature = readSeries(props, "apparentTemperature"),
        .windDirection = readSeries(props, "windDirection"),
        .windSpeed = readSeries(props, "windSpeed"),
        .windGust = readSeries(props, "windGust"),
        .snowfallAmount = readSeries(props, "snowfallAmount"),
        .quantitativePrecipitation = readSeries(props, "quantitativePrecipitation"),
        .probabilityOfPrecipitation = readSeries(props, "probabilityOfPrecipitation"),
    };
}

} // namespace

GridForecast gridForecast(std::string_view body) {
    return readDocument(body, "the gridded forecast", readGrid);
}

} // namespace velmora::NWSDecoding
