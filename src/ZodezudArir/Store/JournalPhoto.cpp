/*
 * Hashes a photo record and converts it to and from a JSON object, with the same four keys on both
 * sides; only the record is handled, not the image file it names.
 */
#include "ZodezudArir/Store/JournalPhoto.h"

#include "ZodezudArir/Models/DateCoding.h"
#include "ZodezudArir/Models/Hashing.h"
#include "ZodezudArir/Models/RecordCoding.h"

#include <utility>

namespace velmora {

std::size_t JournalPhoto::hash() const {
    return hashing::fields(id, fileName, caption, addedAt);
}

void to_json(nlohmann::json& json, const JournalPhoto& photo) {
    // Built apart: nlohmann leaks what `json` holds when a to_json throws (a value not finite).
    auto record = nlohmann::json::object();
    coding::write(record, "id", photo.id);
    coding::write(record, "fileName", photo.fileName);
    coding::write(record, "caption", photo.caption);
    coding::write(record, "addedAt", photo.addedAt);
    // Moved in last, so `json` keeps its former value when a write above throws.
    json = std::move(record);
}

void from_json(const nlohmann::json& json, JournalPhoto& photo) {
    photo.id = coding::required<Uuid>(json, "id");
    photo.fileName = coding::required<std::string>(json, "fileName");
    photo.caption = coding::required<std::string>(json, "caption");
    photo.addedAt = coding::required<Date>(json, "addedAt");
}

} // namespace velmora
