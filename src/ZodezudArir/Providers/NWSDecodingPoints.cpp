#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentObject.h"

namespace velmora::NWSDecoding {

namespace {

using json = nlohmann::json;

// The members of a points document's "properties" that a PointInfo is made of.
struct PointsProps {
    std::optional<std::string_view> gridId;
    std::optional<std::int64_t> gridX;
    std::optional<std::int64_t> gridY;
    std::optional<std::string_view> forecast;
    std::optional<std::string_view> forecastHourly;
    std::optional<std::string_view> forecastGridData;
    std::optional<std::string_view> observationStations;
    std::optional<std::string_view> forecastZone;
    std::optional<std::string_view> county;
    std::optional<std::string_view> timeZone;
    std::optional<std::string_view> city;
    std::optional<std::string_view> state;
};

PointsProps readPointsProps(const NWSDocumentObject& props) {
    std::optional<std::string_view> city;
    std::optional<std::string_view> state;
    if (const auto relative = props.optionalObject("relativeLocation")) {
        if (const auto place = relative->optionalObject("properties")) {
            city = place->optionalString("city");
            state = place->optionalString("state");
        }
    }
    return PointsProps{
        .gridId = props.optionalString("gridId"),
        .gridX = props.optionalInteger("gridX"),
        .gridY = props.optionalInteger("gridY"),
        .forecast = props.optionalURL("forecast"),
        .forecastHourly = props.optionalURL("forecastHourly"),
        .forecastGridData = props.optionalURL("forecastGridData"),
        .observationStations = props.optionalURL("observationStations"),
        .forecastZone = props.optionalURL("forecastZone"),
        .county = props.optionalURL("county"),
        .timeZone = props.optionalString("timeZone"),
        .city = city,
        .state = state,
    };
}

PointInfo makePointInfo(const PointsProps& props) {
    if (!props.gridId || !props.gridX || !props.gridY || !props.forecast || !props.forecastHourly ||
        !props.forecastGridData || !props.observationStations) {
        throw WeatherError::outsideCoverage();
    }
    return PointInfo{
        .office = std::string(*props.gridId),
        .gridX = *props.gridX,
        .gridY = *props.gridY,
        .forecastURL = std::string(*props.forecast),
        .hourlyForecastURL = std::string(*props.forecastHourly),
        .gridDataURL = std::string(*props.forecastGridData),
        .stationsURL = std::string(*props.observationStations),
        .forecastZoneURL = ownedText(props.forecastZone),
        .countyZoneURL = ownedText(props.county),
        .timeZoneIdentifier = std::string(props.timeZone.value_or("America/New_York")),
        .city = ownedText(props.city),
        .state = ownedText(props.state),
    };
}

Station readStation(const json& value) {
    const NWSDocumentObject feature(value);
    const auto props = feature.requiredObject("properties");
    const auto geometry = feature.optionalGeometry("geometry");
    return Station{
        .id = std::string(props.requiredString("stationIdentifier")),
        .name = ownedText(props.optionalString("name")),
        .coordinate = geometry ? geometry->point : std::nullopt,
    };
}

} // namespace

PointInfo pointInfo(std::string_view body) {
    return readDocument(body, "the location lookup", [](const json& document) {
        return makePointInfo(
            readPointsProps(NWSDocumentObject(document).requiredObject("properties")));
    });
}

std::vector<Station> stations(std::string_view body) {
    return readDocument(body, "the station list", [](const json& document) {
        std::vector<Station> result;
        for (const auto& feature : NWSDocumentObject(document).requiredArray("features")) {
            result.push_back(readStation(feature));
        }
        return result;
    });
}

} // namespace velmora::NWSDecoding
