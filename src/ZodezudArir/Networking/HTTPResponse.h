#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// The status line and header fields of the final HTTP response of a request.
struct HTTPResponse {
    int statusCode = 0;
    std::vector<std::pair<std::string, std::string>> headerFields;

    // The value of the first header field with this name, compared without regard to case.
    std::optional<std::string> value(std::string_view fieldName) const;
};

} // namespace velmora
