#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Uuid.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace velmora {

// A photo kept with a journal entry: always the journal's own copy, never the user's file.
struct JournalPhoto {
    // For an imported photo, the same UUID as in its file name.
    Uuid id;
    // The copy's name inside the journal's "Photos" folder.
    std::string fileName;
    std::string caption;
    Date addedAt;

    bool operator==(const JournalPhoto&) const = default;

    std::size_t hash() const;
};

// Every key is required.
void to_json(nlohmann::json& json, const JournalPhoto& photo);
void from_json(const nlohmann::json& json, JournalPhoto& photo);

} // namespace velmora

template <> struct std::hash<velmora::JournalPhoto> {
    std::size_t operator()(const velmora::JournalPhoto& photo) const { return photo.hash(); }
};
