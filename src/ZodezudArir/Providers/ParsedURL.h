#pragma once

#include "ZodezudArir/Networking/CurlURL.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace velmora {

// A URL text as the NWS readers accept it: an absolute URL of any scheme that curl parses, or a
// relative reference made only of the characters URLs allow.
class ParsedURL {
public:
    // None for an empty text and for any text that is neither of the two forms.
    static std::optional<ParsedURL> parse(std::string_view text);

    // The scheme exactly as written (case kept); none for a relative reference.
    std::optional<std::string_view> scheme() const;
    // The last segment of the path, percent-decoded; a trailing "/" does not count.
    std::string lastPathComponent() const;

private:
    ParsedURL(std::string_view text, std::size_t schemeLength, CurlURL url)
        : text_(text), schemeLength_(schemeLength), url_(std::move(url)) {}

    std::string text_;
    std::size_t schemeLength_; // 0 for a relative reference
    CurlURL url_;
};

} // namespace velmora
