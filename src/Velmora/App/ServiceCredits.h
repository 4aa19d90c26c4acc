#pragma once

#include <string>

namespace velmora {

// The names of the outside services behind the map and the place search, as credit lines show
// them; they follow VELMORA_TILE_CREDIT and VELMORA_GEOCODER_URL when those are set.
class ServiceCredits {
public:
    ServiceCredits() = delete;

    // The map tiles' credit: VELMORA_TILE_CREDIT when set to more than blanks, else `fallback`.
    static std::string map(const std::string& fallback);
    // "Photon (komoot), OpenStreetMap data", with the geocoder's host in place of "komoot"
    // when another server is used.
    static std::string placeSearch();
};

} // namespace velmora
