/*
 * Builds the credit texts for the map tiles and the place search from the environment settings,
 * falling back to the built-in names.
 */
#include "Velmora/App/ServiceCredits.h"

#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Providers/PhotonGeocoder.h"

#include <cstdlib>
#include <string_view>

namespace velmora {
namespace {

// Gives the whole address back when it can't be parsed or has no host.
std::string hostOf(const std::string& address) {
    CurlURL url;
    if (!url.set(CURLUPART_URL, address)) {
        return address;
    }
    return url.get(CURLUPART_HOST).value_or(address);
}

std::string trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A character that isn't blank was found above, so the search from the end succeeds too. For "
    // ab " the first is 1 and the last is 2, which gives a length of 2.
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

} // namespace

std::string ServiceCredits::map(const std::string& fallback) {
    const char* credit = std::getenv("VELMORA_TILE_CREDIT");
    const std::string named = credit != nullptr ? trimmed(credit) : std::string();
    return named.empty() ? fallback : named;
}

std::string ServiceCredits::placeSearch() {
    const std::string root = PhotonGeocoder::rootFromEnvironment();
    const std::string host = hostOf(root);
    // Only hosts are compared, so a different path on the default host still counts as the default
    // server.
    const bool isDefault = host == hostOf(std::string(PhotonGeocoder::defaultRoot));
    return "Photon (" + (isDefault ? std::string("komoot") : host) + "), OpenStreetMap data";
}

} // namespace velmora
