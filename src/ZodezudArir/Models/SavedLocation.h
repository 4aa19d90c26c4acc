#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Uuid.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// A place the user added; its identity is `id`, fixed when it is added.
struct SavedLocation {
    Uuid id;
    std::string name;
    Coordinate coordinate;
    std::optional<std::string> subtitle;
    Date addedAt;

    SavedLocation() = default;
    SavedLocation(Uuid id, std::string name, Coordinate coordinate,
                  std::optional<std::string> subtitle, Date addedAt)
        : id(id), name(std::move(name)), coordinate(coordinate), subtitle(std::move(subtitle)),
          addedAt(addedAt) {}
    SavedLocation(Uuid id, std::string name, Coordinate coordinate, Date addedAt)
        : SavedLocation(id, std::move(name), coordinate, std::nullopt, addedAt) {}

    bool operator==(const SavedLocation&) const = default;

    // `text` as a place's name or subtitle is kept and shown: on one line, without control
    // characters and without bidirectional formatting characters (which make a text read other
    // than it is spelled), ill-formed bytes as U+FFFD, both ends trimmed. Each run of line
    // breaks and tabs inside becomes one space.
    static std::string cleanedText(std::string_view text);
    // The name and subtitle cleaned as cleanedText does.
    void cleanTexts();

    std::size_t hash() const;
};

// The element form of "locations.json"; "addedAt" is seconds since 2001-01-01 00:00 UTC.
void to_json(nlohmann::json& json, const SavedLocation& location);
void from_json(const nlohmann::json& json, SavedLocation& location);

} // namespace velmora

template <> struct std::hash<velmora::SavedLocation> {
    std::size_t operator()(const velmora::SavedLocation& location) const { return location.hash(); }
};
