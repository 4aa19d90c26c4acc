#pragma once

#include "ZodezudArir/Models/Coordinate.h"

#include <string>

namespace velmora {

// One place the geocoder offers for a search text, with everything a saved place needs, so
// choosing it asks nothing further of the service.
struct PlaceCompletion {
    std::string title;
    // Empty when the service tells nothing about where the place lies.
    std::string subtitle;
    Coordinate coordinate;

    // The identity of a completion row: the title, a line feed, the subtitle.
    std::string selectionKey() const { return title + '\n' + subtitle; }

    bool operator==(const PlaceCompletion&) const = default;
};

} // namespace velmora
