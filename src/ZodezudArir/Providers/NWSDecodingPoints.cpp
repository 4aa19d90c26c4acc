/*
 * Turns the bodies of a location lookup and a station list into PointInfo and Station records that
 * own their text. Callbacks first collect member values as views in PointsProps or StationProps,
 * and answer false for a member they do not take, so that forEachMember reads it through. The
 * location lookup has two steps: readPoints gathers the views, then makePointInfo checks and
 * copies them once the whole body has read. Stations are built one by one during the read itself.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentValue.h"

namespace velmora::NWSDecoding {

namespace {

// The members of a points document's "properties" that a PointInfo is made of.
struct PointsProps {
    // The texts are views into the parser's buffer, so a PointsProps must not outlive the
    // readDocument call that fills it. A field is empty for a missing member and for a null one
    // alike.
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

// "relativeLocation": its "properties", when present, name the city and state.
void readRelativeLocation(NWSDocumentValue relative, PointsProps& props) {
    relative.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key != "properties") {
            return false;
        }
        // A repeated "properties" replaces the earlier one whole. Without this reset, a first
        // object with a city and a second with only a state would leave a mix of both.
        props.city = props.state = std::nullopt;
        if (member.isNull()) {
            return true;
        }
        member.forEachMember([&](std::string_view placeKey, NWSDocumentValue& place) {
            if (placeKey == "city") {
                props.city = place.optionalString();
            } else if (placeKey == "state") {
                props.state = place.optionalString();
            } else {
                return false;
            }
            return true;
        });
        return true;
    });
}

// The keys whose values must read as URLs, each with the field it fills; another URL member needs
// only a field and a row here.
constexpr std::pair<std::string_view, std::optional<std::string_view> PointsProps::*> urlMembers[] =
    {
        {"forecast", &PointsProps::forecast},
        {"forecastHourly", &PointsProps::forecastHourly},
        {"forecastGridData", &PointsProps::forecastGridData},
        {"observationStations", &PointsProps::observationStations},
        {"forecastZone", &PointsProps::forecastZone},
        {"county", &PointsProps::county},
};

bool readPointsMember(std::string_view key, NWSDocumentValue& member, PointsProps& props) {
    if (key == "gridId") {
        props.gridId = member.optionalString();
    } else if (key == "gridX") {
        props.gridX = member.optionalInteger();
    } else if (key == "gridY") {
        props.gridY = member.optionalInteger();
    } else if (key == "timeZone") {
        props.timeZone = member.optionalString();
    } else if (key == "relativeLocation") {
        // Cleared before the null test, so a later null "relativeLocation" also removes the city
        // and state that an earlier one gave.
        props.city = props.state = std::nullopt;
        if (!member.isNull()) {
            readRelativeLocation(member, props);
        }
    } else {
        // The lambda runs only when the table names the key. For other keys the value stays unread
        // and the false result lets the caller skip it, which matters because a value can be read
        // only once.
        return readMember(urlMembers, key, props, [&] { return member.optionalURL(); });
    }
    return true;
}

PointsProps readPointsProps(NWSDocumentValue value) {
    PointsProps props;
    value.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        return readPointsMember(key, member, props);
    });
    return props;
}

PointInfo makePointInfo(const PointsProps& props) {
    // Only presence counts here, so a gridX of 0 passes. A missing or null member means the place
    // is outside coverage, while a member of the wrong type has already failed the read as a
    // decoding error.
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

// A station's "properties": its identifier (required) and name.
struct StationProps {
    std::optional<std::string_view> id;
    std::optional<std::string_view> name;
};

StationProps readStationProps(NWSDocumentValue value) {
    StationProps props;
    value.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "stationIdentifier") {
            props.id = member.optionalString();
        } else if (key == "name") {
            props.name = member.optionalString();
        } else {
            return false;
        }
        return true;
    });
    return props;
}

Station readStation(NWSDocumentValue value) {
    // Fails when the feature has no "properties" or a null one; "geometry" may be absent.
    const auto feature = readFeature(value, readStationProps);
    // The coordinate stays empty unless the geometry is a Point with at least two numbers; a
    // Polygon, for example, fills the shape and leaves the point unset.
    return Station{
        .id = std::string(required(feature.properties.id)),
        .name = ownedText(feature.properties.name),
        .coordinate = feature.geometry ? feature.geometry->point : std::nullopt,
    };
}

std::vector<Station> readStations(NWSDocumentValue features) {
    std::vector<Station> stations;
    // One station without an identifier fails the whole list, whereas an empty array gives an
    // empty list.
    features.forEachElement(
        [&](NWSDocumentValue feature) { stations.push_back(readStation(feature)); });
    return stations;
}

PointsProps readPoints(NWSDocumentValue document) {
    return document.requiredMember("properties", readPointsProps);
}

std::vector<Station> readStationList(NWSDocumentValue document) {
    return document.requiredMember("features", readStations);
}

} // namespace

PointInfo pointInfo(std::string_view body) {
    // makePointInfo is passed as the finishing step because it runs outside the handlers that turn
    // read failures into decoding errors, yet while the parser behind the views is still alive.
    return readDocument(body, "the location lookup", readPoints, makePointInfo);
}

std::vector<Station> stations(std::string_view body) {
    return readDocument(body, "the station list", readStationList);
}

} // namespace velmora::NWSDecoding
