#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmora {

// One GET request as handed to a transport; the same value is sent again on every retry.
struct HTTPRequest {
    std::string url;
    std::vector<std::pair<std::string, std::string>> headerFields;
    // Seconds the request may stay without receiving data.
    double timeoutInterval = 60;
};

} // namespace velmora
