#include "ZodezudArir/Models/SavedLocation.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

#include <utility>

namespace velmora {

std::size_t SavedLocation::hash() const {
    return hashing::fields(id, name, coordinate, subtitle, addedAt);
}

void to_json(nlohmann::json& json, const SavedLocation& location) {
    nlohmann::json record = nlohmann::json::object();
    coding::write(record, "id", location.id);
    coding::write(record, "name", location.name);
    coding::write(record, "coordinate", location.coordinate);
    coding::write(record, "subtitle", location.subtitle);
    coding::write(record, "addedAt", location.addedAt);
    json = std::move(record);
}

void from_json(const nlohmann::json& json, SavedLocation& location) {
    // A number or an ISO 8601 text, as every date of the data files.
    const auto addedAt = coding::required<Date>(json, "addedAt");
    location.id = coding::required<Uuid>(json, "id");
    location.name = coding::required<std::string>(json, "name");
    location.coordinate = coding::required<Coordinate>(json, "coordinate");
    location.subtitle = coding::optional<std::string>(json, "subtitle");
    location.addedAt = addedAt;
}

} // namespace velmora
