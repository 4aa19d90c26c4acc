#pragma once

#include "ZodezudArir/Models/SavedLocation.h"

#include <string>
#include <vector>

namespace velmora::test {

// The places' names in their order.
inline std::vector<std::string> placeNames(const std::vector<SavedLocation>& places) {
    std::vector<std::string> result;
    result.reserve(places.size());
    for (const auto& place : places) {
        result.push_back(place.name);
    }
    return result;
}

} // namespace velmora::test
