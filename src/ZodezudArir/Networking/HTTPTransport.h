#pragma once

#include "ZodezudArir/Networking/HTTPRequest.h"
#include "ZodezudArir/Networking/HTTPResponse.h"

#include <cstdint>
#include <stop_token>
#include <vector>

namespace velmora {

// Sends one request and returns the body with the HTTP response, whatever its status.
// Failures of the URL loading are `URLError`s; a triggered stop token ends with
// `CancellationError`.
class HTTPTransport {
public:
    struct Reply {
        std::vector<std::uint8_t> data;
        HTTPResponse response;
    };

    virtual ~HTTPTransport() = default;

    virtual Reply send(const HTTPRequest& request, std::stop_token stop) = 0;
};

} // namespace velmora
