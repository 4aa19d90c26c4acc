/*
 * Builds the credit texts for the map and the place search. An environment variable can replace
 * the caller's map credit, and the geocoder's root address is cut down to its host for display.
 */
#include "Velmora/Pages/Onboarding/ServiceCredits.h"

#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Providers/PhotonGeocoder.h"

#include <cstdlib>

namespace velmora {
namespace {

std::string hostOf(const std::string& address) {
    CurlURL url;
    if (!url.set(CURLUPART_URL, address)) {
        return address;
    }
    return url.get(CURLUPART_HOST).value_or(address);
}

} // namespace

std::string ServiceCredits::map(const std::string& fallback) {
    const char* credit = std::getenv("VELMORA_TILE_CREDIT");
    return credit != nullptr && *credit != '\0' ? std::string(credit) : fallback;
}

std::string ServiceCredits::placeSearch() {
    const std::string root = PhotonGeocoder::rootFromEnvironment();
    const std::string host = hostOf(root);
    // Hosts are compared, not whole addresses, so a root that differs from the default only in its
    // path still counts as the default.
    const bool isDefault = host == hostOf(std::string(PhotonGeocoder::defaultRoot));
    return "Photon (" + (isDefault ? std::string("komoot") : host) + "), OpenStreetMap data";
}

} // namespace velmora
