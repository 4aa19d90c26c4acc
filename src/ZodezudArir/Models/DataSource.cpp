/*
 * Maps each data source to its stored text and to the credit line shown for it, and reads the
 * stored text back. Reading compares against the same texts that writing produces, so changing one
 * of them makes values saved earlier unreadable.
 */
#include "ZodezudArir/Models/DataSource.h"

#include "ZodezudArir/Models/CaseFromRaw.h"

#include <array>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

std::string_view rawValue(DataSource source) {
    switch (source) {
    case DataSource::nws:
        return "nws";
    case DataSource::ncep:
        return "ncep";
    case DataSource::sample:
        return "sample";
    }
    return "nws";
}

std::optional<DataSource> dataSourceFromRaw(std::string_view text) {
    // A new source must be added to this list as well, or its own text will not be recognised.
    constexpr std::array sources = {DataSource::nws, DataSource::ncep, DataSource::sample};
    return caseFromRaw(sources, text);
}

std::string_view attribution(DataSource source) {
    switch (source) {
    case DataSource::nws:
        return "National Weather Service";
    case DataSource::ncep:
        return "NOAA/NWS NCEP (MRMS)";
    case DataSource::sample:
        return "Sample data, not current weather";
    }
    return "National Weather Service";
}

void to_json(nlohmann::json& json, DataSource source) {
    json = std::string(rawValue(source));
}

void from_json(const nlohmann::json& json, DataSource& source) {
    // A JSON value that is not a string makes get_ref throw a type error before the lookup.
    const auto parsed = dataSourceFromRaw(json.get_ref<const std::string&>());
    if (!parsed) {
        throw nlohmann::json::other_error::create(501, "unknown data source", &json);
    }
    source = *parsed;
}

} // namespace velmora
