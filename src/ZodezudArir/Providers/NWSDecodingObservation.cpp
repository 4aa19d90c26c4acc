/*
 * Reads one station's latest observation in two stages. The first gathers the properties and
 * geometry, sorting text members and measured quantities through two tables and converting each
 * quantity by its own unit. The second runs on the finished record, insists on a readable time,
 * and adds the station, coordinate and weather text to the converted quantities.
 */
#include "ZodezudArir/Models/UnicodeText.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentValue.h"
#include "ZodezudArir/Providers/ParsedURL.h"

namespace velmora::NWSDecoding {

namespace {

std::optional<std::string> presentWeather(std::optional<std::string_view> description) {
    if (!description) {
        return std::nullopt;
    }
    // Only spaces and tabs are trimmed; line breaks stay.
    const auto trimmed = UnicodeText::trimmingWhitespace(*description);
    // A description of nothing but spaces counts as none.
    return trimmed.empty() ? std::nullopt : std::optional<std::string>(trimmed);
}

// The members of an observation's "properties".
struct ObservationProps {
    std::optional<std::string_view> stationId;
    std::optional<std::string_view> stationName;
    std::optional<std::string_view> station;
    std::optional<std::string_view> timestamp;
    std::optional<std::string_view> textDescription;
    StationObservation values; // the eleven quantities, in the model's units
};

// "stationId", else the last path component of the "station" address, else "?".
std::string stationID(const ObservationProps& props) {
    if (props.stationId) {
        return std::string(*props.stationId);
    }
    if (props.station) {
        // An address ending in "stations/KXYZ" gives "KXYZ"; text that does not parse as a URL is
        // used whole.
        const auto address = ParsedURL::parse(*props.station);
        return address ? address->lastPathComponent() : std::string(*props.station);
    }
    return "?";
}

constexpr std::pair<std::string_view, std::optional<std::string_view> ObservationProps::*>
    textMembers[] = {
        {"stationId", &ObservationProps::stationId},
        {"stationName", &ObservationProps::stationName},
        {"station", &ObservationProps::station},
        {"timestamp", &ObservationProps::timestamp},
        {"textDescription", &ObservationProps::textDescription},
};

// A new quantity needs a StationObservation field and a row here; readProps converts them all
// alike.
constexpr std::pair<std::string_view, std::optional<double> StationObservation::*>
    quantityMembers[] = {
        {"temperature", &StationObservation::temperatureC},
        {"dewpoint", &StationObservation::dewpointC},
        {"windDirection", &StationObservation::windDirectionDegrees},
        {"windSpeed", &StationObservation::windSpeedKmh},
        {"windGust", &StationObservation::windGustKmh},
        {"windChill", &StationObservation::windChillC},
        {"heatIndex", &StationObservation::heatIndexC},
        {"relativeHumidity", &StationObservation::relativeHumidity},
        {"visibility", &StationObservation::visibilityMeters},
        {"barometricPressure", &StationObservation::pressurePa},
        {"precipitationLast3Hours", &StationObservation::precipitationLast3hMM},
};

ObservationProps readProps(NWSDocumentValue value) {
    ObservationProps props;
    value.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        // The tables share no key, and the second is tried only when the first does not know the
        // key. A windSpeed of 10 in "wmoUnit:m_s-1" is stored as 36, and a quantity flagged "X" as
        // absent.
        return readMember(textMembers, key, props, [&] { return member.optionalString(); }) ||
               readMember(quantityMembers, key, props.values,
                          [&] { return normalized(member.optionalQuantity()); });
    });
    return props;
}

Feature<ObservationProps> readObservation(NWSDocumentValue document) {
    return readFeature(document, readProps);
}

// The time is required only once the whole document is read.
StationObservation makeObservation(Feature<ObservationProps> record) {
    // Unlike an alert's times, this one is mandatory: missing or unreadable text ends the reading
    // with a phrase of its own.
    const auto timestamp = date(record.properties.timestamp);
    if (!timestamp) {
        throw WeatherError::decoding("the observation time");
    }
    // Moves out only the quantities; the text views and the geometry stay in record for the lines
    // below.
    auto observation = std::move(record.properties.values);
    observation.stationID = stationID(record.properties);
    observation.stationName = ownedText(record.properties.stationName);
    // Stays absent when the geometry is missing or holds no point.
    observation.stationCoordinate = record.geometry ? record.geometry->point : std::nullopt;
    observation.timestamp = *timestamp;
    observation.textDescription = presentWeather(record.properties.textDescription);
    return observation;
}

} // namespace

// readObservation finishes before makeObservation starts, so a mistyped member is reported as "the
// observation" even when the time is unreadable too.
StationObservation observation(std::string_view body) {
    return readDocument(body, "the observation", readObservation, makeObservation);
}

} // namespace velmora::NWSDecoding
