/*
 * Reads the gridded forecast as separate time series, each a list of intervals with an optional
 * number. Values are collected as written and converted once their series is complete, because the
 * unit applies to the whole series and may follow them. A table maps each series key to its field
 * of GridForecast.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Providers/NWSDocumentValue.h"

namespace velmora::NWSDecoding {

namespace {

// One entry of a series, its value as written; none when its valid time does not read.
std::optional<IntervalValue> readEntry(NWSDocumentValue value) {
    std::optional<std::string_view> validTimeText;
    std::optional<double> number;
    value.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "validTime") {
            validTimeText = member.optionalString();
        } else if (key == "value") {
            number = member.optionalNumber();
        } else {
            return false;
        }
        return true;
    });
    // A missing validTime fails the document; a present one that does not read drops this entry.
    const auto interval = validTime(required(validTimeText));
    if (!interval) {
        return std::nullopt;
    }
    // A null or missing value keeps its interval, so gaps in a series stay visible as entries
    // without a number.
    return IntervalValue{.interval = *interval, .value = number};
}

std::vector<IntervalValue> readEntries(NWSDocumentValue values) {
    std::vector<IntervalValue> entries;
    values.forEachElement([&](NWSDocumentValue value) {
        if (auto entry = readEntry(value)) {
            entries.push_back(*entry);
        }
    });
    return entries;
}

// A series record: every entry whose valid time reads, its value converted by the series' unit
// (which may come after the values).
GridSeries readSeries(NWSDocumentValue record) {
    std::optional<std::string_view> unit;
    std::optional<std::vector<IntervalValue>> entries;
    record.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "uom") {
            unit = member.optionalString();
        } else if (key == "values") {
            entries = member.optional(readEntries);
        } else {
            return false;
        }
        return true;
    });
    // A series object must have values, though the list may be empty.
    GridSeries series{.values = required(std::move(entries))};
    for (auto& entry : series.values) {
        if (entry.value) {
            // With the unit "wmoUnit:in", 2 becomes 50.8 mm. A number that overflows becomes
            // absent while its interval stays.
            entry.value = finiteNormalized(*entry.value, unit);
        }
    }
    return series;
}

// The series of the properties, by key.
constexpr std::pair<std::string_view, GridSeries GridForecast::*> seriesMembers[] = {
    {"temperature", &GridForecast::temperature},
    {"apparentTemperature", &GridForecast::apparentTemperature},
    {"windDirection", &GridForecast::windDirection},
    {"windSpeed", &GridForecast::windSpeed},
    {"windGust", &GridForecast::windGust},
    {"snowfallAmount", &GridForecast::snowfallAmount},
    {"quantitativePrecipitation", &GridForecast::quantitativePrecipitation},
    {"probabilityOfPrecipitation", &GridForecast::probabilityOfPrecipitation},
};

GridForecast readProperties(NWSDocumentValue props) {
    GridForecast grid;
    props.forEachMember([&](std::string_view key, NWSDocumentValue& member) {
        if (key == "updateTime") {
            // An unreadable time leaves updated empty without failing the document.
            grid.updated = date(member.optionalString());
            return true;
        }
        // A null series becomes an empty one rather than an error. A new series needs a
        // GridForecast field and a row in seriesMembers.
        return readMember(seriesMembers, key, grid,
                          [&] { return member.optional(readSeries).value_or(GridSeries()); });
    });
    return grid;
}

GridForecast readGrid(NWSDocumentValue document) {
    return document.requiredMember("properties", readProperties);
}

} // namespace

GridForecast gridForecast(std::string_view body) {
    return readDocument(body, "the gridded forecast", readGrid);
}

} // namespace velmora::NWSDecoding
