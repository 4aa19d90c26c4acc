#include "ZodezudArir/Models/UnicodeText.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentObject.h"
#include "ZodezudArir/Providers/ParsedURL.h"

namespace velmora::NWSDecoding {

namespace {

using json = nlohmann::json;

std::optional<std::string> presentWeather(std::optional<std::string_view> description) {
    if (!description) {
        return std::nullopt;
    }
    // Only spaces and tabs are trimmed; line breaks stay.
    const auto trimmed = UnicodeText::trimmingWhitespace(*description);
    return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
}

// "stationId", else the last path component of the "station" address, else "?".
std::string stationID(const NWSDocumentObject& props) {
    if (const auto id = props.optionalString("stationId")) {
        return std::string(*id);
    }
    if (const auto station = props.optionalString("station")) {
        const auto address = ParsedURL::parse(*station);
        return address ? address->lastPathComponent() : std::string(*station);
    }
    return "?";
}

StationObservation readObservation(const json& document) {
    const NWSDocumentObject feature(document);
    const auto props = feature.requiredObject("properties");
    const auto geometry = feature.optionalGeometry("geometry");
    const auto timestampText = props.optionalString("timestamp");
    auto observation = StationObservation{
        .stationID = stationID(props),
        .stationName = ownedText(props.optionalString("stationName")),
        .stationCoordinate = geometry ? geometry->point : std::nullopt,
        .timestamp = {}, // set below, once the whole record has read
        .textDescription = presentWeather(props.optionalString("textDescription")),
        .temperatureC = normalized(props.optionalQuantity("temperature")),
        .dewpointC = normalized(props.optionalQuantity("dewpoint")),
        .windDirectionDegrees = normalized(props.optionalQuantity("windDirection")),
        .windSpeedKmh = normalized(props.optionalQuantity("windSpeed")),
        .windGustKmh = normalized(props.optionalQuantity("windGust")),
        .windChillC = normalized(props.optionalQuantity("windChill")),
        .heatIndexC = normalized(props.optionalQuantity("heatIndex")),
        .relativeHumidity = normalized(props.optionalQuantity("relativeHumidity")),
        .visibilityMeters = normalized(props.optionalQuantity("visibility")),
        .pressurePa = normalized(props.optionalQuantity("barometricPressure")),
        .precipitationLast3hMM = normalized(props.optionalQuantity("precipitationLast3Hours")),
    };
    const auto timestamp = date(timestampText);
    if (!timestamp) {
        throw WeatherError::decoding("the observation time");
    }
    observation.timestamp = *timestamp;
    return observation;
}

} // namespace

StationObservation observation(std::string_view body) {
    return readDocument(body, "the observation", readObservation);
}

} // namespace velmora::NWSDecoding
