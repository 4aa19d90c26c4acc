#pragma once

#include <curl/curl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// One URL in curl's own URL parser, so that addresses are read and built by the rules of the
// transport that fetches them.
class CurlURL {
public:
    // An empty URL; throws std::bad_alloc when curl has no memory for one.
    CurlURL();

    // Sets `part` (the whole URL, its path, its query, ...) from `text`; false when curl refuses
    // the text.
    bool set(CURLUPart part, const std::string& text, unsigned int flags = 0);
    // The text of `part`; none when the URL has no such part.
    std::optional<std::string> get(CURLUPart part, unsigned int flags = 0) const;

    // Every byte that is neither an ASCII letter or digit, nor one of "-._~", nor in `allowed`
    // becomes "%XX" (upper-case hexadecimal). curl's own escaping knows no exceptions: it would
    // also write "," as "%2C".
    static std::string percentEncoded(std::string_view text, std::string_view allowed);

private:
    struct HandleDeleter {
        void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
    };

    std::unique_ptr<CURLU, HandleDeleter> handle_;
};

} // namespace velmora
