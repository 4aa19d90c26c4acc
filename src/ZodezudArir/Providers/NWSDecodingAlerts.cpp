/*
 * Turns the active-alerts document into a list of alerts, going down one level per reader: the
 * document's features, each feature, its properties, and the arrays inside them. Each feature is
 * first gathered into optionals, since its members may come in any order, and only then checked
 * and assembled. The text members of the properties stay views until readAlert copies them into
 * the strings of the finished alert. A feature lacking an identifier or event is skipped, but one
 * lacking its properties ends the whole reading.
 */
#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentValue.h"
#include "ZodezudArir/Providers/ParsedURL.h"

namespace velmora::NWSDecoding {

namespace {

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
        // Text that does not parse leaves scheme empty, which equals neither name, so it takes the
        // same path to the fallback as a missing link or another scheme such as ftp.
        const auto scheme = url ? url->scheme() : std::nullopt;
        if (scheme == "https" || scheme == "http") {
            return std::string(*web);
        }
    }
    // The id goes in as a single query value: "a&b" becomes "a%26b", where a bare "&" would start
    // a second parameter, while the colon of "urn:x" stays as it is.
    auto fallback = std::string(alertsSiteSearch) + CurlURL::percentEncoded(id, queryValueAllowed);
    return ParsedURL::isValid(fallback) ? std::optional(std::move(fallback)) : std::nullopt;
}

std::vector<std::string> zoneAddresses(NWSDocumentValue zones) {
    std::vector<std::string> addresses;
    // Adds one address per element in document order, without dropping repeats.
    zones.forEachElement([&](NWSDocumentValue zone) { addresses.emplace_back(zone.url()); });
    return addresses;
}

std::vector<std::string> referenceIdentifiers(NWSDocumentValue references) {
    std::vector<std::string> identifiers;
    references.forEachElement([&](NWSDocumentValue reference) {
        // A reference whose identifier is missing or null adds nothing, so the result can be
        // shorter than the array.
        reference.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
            if (key != "identifier") {
                return false;
            }
            if (const auto identifier = member.optionalString()) {
                identifiers.emplace_back(*identifier);
            }
            return true;
        });
    });
    return identifiers;
}

// The members of a feature's "properties" that an alert is made of.
struct AlertProps {
    // Takes precedence over the feature's own "id", which readAlert uses only when this one is
    // absent.
    std::optional<std::string_view> id;
    std::optional<std::string_view> event;
    std::optional<std::string_view> headline;
    std::optional<std::string_view> description;
    std::optional<std::string_view> instruction;
    std::optional<std::string_view> severity;
    std::optional<std::string_view> urgency;
    std::optional<std::string_view> certainty;
    std::optional<std::string_view> status;
    std::optional<std::string_view> messageType;
    std::optional<std::string_view> sent;
    std::optional<std::string_view> effective;
    std::optional<std::string_view> onset;
    std::optional<std::string_view> expires;
    std::optional<std::string_view> ends;
    std::optional<std::string_view> senderName;
    std::optional<std::string_view> areaDescription;
    // Empty for a missing, null or empty array alike; the alert does not tell these apart.
    std::vector<std::string> affectedZones;
    std::vector<std::string> references;
    // Kept as written; webLink decides whether it is usable.
    std::optional<std::string_view> web;
};

// The text members of the properties, by key.
constexpr std::pair<std::string_view, std::optional<std::string_view> AlertProps::*> textMembers[] =
    {
        {"id", &AlertProps::id},
        {"event", &AlertProps::event},
        {"headline", &AlertProps::headline},
        {"description", &AlertProps::description},
        {"instruction", &AlertProps::instruction},
        {"severity", &AlertProps::severity},
        {"urgency", &AlertProps::urgency},
        {"certainty", &AlertProps::certainty},
        {"status", &AlertProps::status},
        {"messageType", &AlertProps::messageType},
        {"sent", &AlertProps::sent},
        {"effective", &AlertProps::effective},
        {"onset", &AlertProps::onset},
        {"expires", &AlertProps::expires},
        {"ends", &AlertProps::ends},
        {"senderName", &AlertProps::senderName},
        {"areaDesc", &AlertProps::areaDescription},
        {"web", &AlertProps::web},
};

// The two array members have readers of their own; other keys are looked up in textMembers, so a
// new text member needs a field and a row there.
AlertProps readProps(NWSDocumentValue value) {
    AlertProps props;
    value.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "affectedZones") {
            props.affectedZones =
                member.optional(zoneAddresses).value_or(std::vector<std::string>());
            return true;
        }
        if (key == "references") {
            props.references =
                member.optional(referenceIdentifiers).value_or(std::vector<std::string>());
            return true;
        }
        return readMember(textMembers, key, props, [&] { return member.optionalString(); });
    });
    return props;
}

// One feature; none when it names no identifier or no event.
std::optional<WeatherAlert> readAlert(NWSDocumentValue feature) {
    std::optional<std::string_view> featureID;
    std::optional<AlertProps> props;
    std::optional<GeoJSONGeometry> geometry;
    feature.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "id") {
            featureID = member.optionalString();
        } else if (key == "properties") {
            props = member.optional(readProps);
        } else if (key == "geometry") {
            geometry = member.optionalGeometry();
        } else {
            return false;
        }
        return true;
    });
    // Null properties count as missing here, since props stays empty for both.
    if (!props) {
        throw MalformedDocument{};
    }

    const auto id = props->id ? props->id : featureID;
    // Tested after the fallback, so a feature with only its outer "id" still yields an alert.
    if (!id || !props->event) {
        return std::nullopt;
    }
    // Missing severity, urgency and certainty read as "Unknown", status as "Actual" and message
    // type as "Alert", so these fields are filled even when the document omits them. Times are not
    // checked: an alert with an unreadable one is kept, unlike a forecast period.
    return WeatherAlert{
        .id = std::string(*id),
        .event = std::string(*props->event),
        .headline = ownedText(props->headline),
        .description = std::string(props->description.value_or("")),
        .instruction = ownedText(props->instruction),
        .severity = std::string(props->severity.value_or("Unknown")),
        .urgency = std::string(props->urgency.value_or("Unknown")),
        .certainty = std::string(props->certainty.value_or("Unknown")),
        .status = std::string(props->status.value_or("Actual")),
        .messageType = std::string(props->messageType.value_or("Alert")),
        .sent = date(props->sent),
        .effective = date(props->effective),
        .onset = date(props->onset),
        .expires = date(props->expires),
        .ends = date(props->ends),
        .senderName = ownedText(props->senderName),
        .areaDescription = std::string(props->areaDescription.value_or("")),
        .affectedZones = std::move(props->affectedZones),
        .geometry = geometry ? std::move(geometry->shape) : std::nullopt,
        .webURL = webLink(props->web, *id),
        .references = std::move(props->references),
    };
}

// Three features of which the second names no event give two alerts, the first and the third, in
// that order.
std::vector<WeatherAlert> readFeatures(NWSDocumentValue features) {
    std::vector<WeatherAlert> alerts;
    features.forEachElement([&](NWSDocumentValue feature) {
        if (auto alert = readAlert(feature)) {
            alerts.push_back(std::move(*alert));
        }
    });
    return alerts;
}

// An empty "features" array is valid and gives an empty list; a missing one fails the document.
std::vector<WeatherAlert> readAlerts(NWSDocumentValue document) {
    return document.requiredMember("features", readFeatures);
}

} // namespace

std::vector<WeatherAlert> alerts(std::string_view body) {
    return readDocument(body, "the alerts", readAlerts);
}

} // namespace velmora::NWSDecoding
