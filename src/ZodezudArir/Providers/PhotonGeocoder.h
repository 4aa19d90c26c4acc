#pragma once

#include "ZodezudArir/Providers/PlaceCompletion.h"

#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class HTTPTransport;

// Place search over a Photon geocoder (GeoJSON): the text the user typed, biased towards
// Western New York, becomes at most 8 completions in the service's order. Only the search
// text and the application's User-Agent, without the user's contact, are sent.
class PhotonGeocoder {
public:
    static constexpr std::string_view defaultRoot = "https://photon.komoot.io/api/";
    static constexpr std::size_t maxResults = 8;

    // `root` is the service's search address; a request gives up after `timeoutSeconds`.
    PhotonGeocoder(std::shared_ptr<HTTPTransport> transport, std::string root,
                   std::string userAgent, double timeoutSeconds = 15);

    // VELMORA_GEOCODER_URL when it holds an http or https address, else the default root.
    static std::string rootFromEnvironment();

    const std::string& root() const { return root_; }
    // The request address for a search text.
    std::string address(std::string_view query) const;

    // Blocking; throws WeatherError::invalidRequest with a sentence for the user when the
    // service can't be reached or answers with something other than its GeoJSON, and
    // CancellationError when `stop` is triggered.
    std::vector<PlaceCompletion> search(std::string_view query, std::stop_token stop) const;

    // The completions of a Photon answer; throws WeatherError::invalidRequest when it isn't one.
    static std::vector<PlaceCompletion> decode(const std::vector<std::uint8_t>& body);

private:
    std::shared_ptr<HTTPTransport> transport_;
    std::string root_;
    std::string userAgent_;
    double timeoutSeconds_;
};

} // namespace velmora
