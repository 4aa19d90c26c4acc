#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentObject.h"
#include "ZodezudArir/Providers/ParsedURL.h"

namespace velmora::NWSDecoding {

namespace {

using json = nlohmann::json;

// The public alerts site, where a person reads an alert (not the API's host).
constexpr std::string_view alertsSiteSearch = "https://alerts.weather.gov/search?id=";

// The characters a query value keeps besides the unreserved ones: all that a query allows except
// those that would end the value or start another parameter ("&", "=", "+", ";", "#").
constexpr std::string_view queryValueAllowed = "!$'()*,:@/?";

// The document's own link when it is an http or https URL, else the alert's page on the alerts
// site.
std::optional<std::string> webLink(std::optional<std::string_view> web, std::string_view id) {
    if (web) {
        const auto url = ParsedURL::parse(*web);
        const auto scheme = url ? url->scheme() : std::nullopt;
        if (scheme == "https" || scheme == "http") {
            return std::string(*web);
        }
    }
    auto fallback = std::string(alertsSiteSearch) + CurlURL::percentEncoded(id, queryValueAllowed);
    return ParsedURL::parse(fallback) ? std::optional(std::move(fallback)) : std::nullopt;
}

std::vector<std::string> zoneAddresses(const json::array_t* zones) {
    std::vector<std::string> addresses;
    if (zones) {
        addresses.reserve(zones->size());
        for (const auto& zone : *zones) {
            addresses.emplace_back(NWSDocumentObject::url(zone));
        }
    }
    return addresses;
}

std::vector<std::string> referenceIdentifiers(const json::array_t* references) {
    std::vector<std::string> identifiers;
    if (references) {
        for (const auto& reference : *references) {
            if (const auto identifier = NWSDocumentObject(reference).optionalString("identifier")) {
                identifiers.emplace_back(*identifier);
            }
        }
    }
    return identifiers;
}

// One feature; none when it names no identifier or no event.
std::optional<WeatherAlert> readAlert(const json& value) {
    const NWSDocumentObject feature(value);
    const auto featureID = feature.optionalString("id");
    const auto props = feature.requiredObject("properties");
    auto geometry = feature.optionalGeometry("geometry");

    const auto propsID = props.optionalString("id");
    const auto event = props.optionalString("event");
    const auto headline = props.optionalString("headline");
    const auto description = props.optionalString("description");
    const auto instruction = props.optionalString("instruction");
    const auto severity = props.optionalString("severity");
    const auto urgency = props.optionalString("urgency");
    const auto certainty = props.optionalString("certainty");
    const auto status = props.optionalString("status");
    const auto messageType = props.optionalString("messageType");
    const auto sent = props.optionalString("sent");
    const auto effective = props.optionalString("effective");
    const auto onset = props.optionalString("onset");
    const auto expires = props.optionalString("expires");
    const auto ends = props.optionalString("ends");
    const auto senderName = props.optionalString("senderName");
    const auto areaDescription = props.optionalString("areaDesc");
    auto affectedZones = zoneAddresses(props.optionalArray("affectedZones"));
    auto references = referenceIdentifiers(props.optionalArray("references"));
    const auto web = props.optionalString("web");

    const auto id = propsID ? propsID : featureID;
    if (!id || !event) {
        return std::nullopt;
    }
    return WeatherAlert{
        .id = std::string(*id),
        .event = std::string(*event),
        .headline = ownedText(headline),
        .description = std::string(description.value_or("")),
        .instruction = ownedText(instruction),
        .severity = std::string(severity.value_or("Unknown")),
        .urgency = std::string(urgency.value_or("Unknown")),
        .certainty = std::string(certainty.value_or("Unknown")),
        .status = std::string(status.value_or("Actual")),
        .messageType = std::string(messageType.value_or("Alert")),
        .sent = date(sent),
        .effective = date(effective),
        .onset = date(onset),
        .expires = date(expires),
        .ends = date(ends),
        .senderName = ownedText(senderName),
        .areaDescription = std::string(areaDescription.value_or("")),
        .affectedZones = std::move(affectedZones),
        .geometry = geometry ? std::move(geometry->shape) : std::nullopt,
        .webURL = webLink(web, *id),
        .references = std::move(references),
    };
}

std::vector<WeatherAlert> readAlerts(const json& document) {
    const auto& features = NWSDocumentObject(document).requiredArray("features");
    std::vector<WeatherAlert> alerts;
    alerts.reserve(features.size());
    for (const auto& feature : features) {
        if (auto alert = readAlert(feature)) {
            alerts.push_back(std::move(*alert));
        }
    }
    return alerts;
}

} // namespace

std::vector<WeatherAlert> alerts(std::string_view body) {
    return readDocument(body, "the alerts", readAlerts);
}

} // namespace velmora::NWSDecoding
