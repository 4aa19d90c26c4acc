/*
 * Wraps curl's URL handle so that it is freed automatically, reports refusals as false or no
 * value, and escapes text byte by byte for use in a URL.
 */
#include "ZodezudArir/Networking/CurlURL.h"

#include <new>

namespace velmora {

namespace {

// Plain ranges keep the answer independent of the locale, unlike isalnum.
bool isASCIILetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

CurlURL::CurlURL() : handle_(curl_url()) {
    if (!handle_) {
        throw std::bad_alloc();
    }
}

bool CurlURL::set(CURLUPart part, const std::string& text, unsigned int flags) {
    return curl_url_set(handle_.get(), part, text.c_str(), flags) == CURLUE_OK;
}

std::optional<std::string> CurlURL::get(CURLUPart part, unsigned int flags) const {
    char* raw = nullptr;
    if (curl_url_get(handle_.get(), part, &raw, flags) != CURLUE_OK) {
        return std::nullopt;
    }
    // curl allocated this text, so it is copied and then released with curl_free.
    std::string text(raw);
    curl_free(raw);
    return text;
}

std::string CurlURL::percentEncoded(std::string_view text, std::string_view allowed) {
    constexpr std::string_view hex = "0123456789ABCDEF";
    constexpr std::string_view unreserved = "-._~";
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (isASCIILetterOrDigit(c) || unreserved.find(c) != std::string_view::npos ||
            allowed.find(c) != std::string_view::npos) {
            result += c;
        } else {
            // Where char is signed, a byte such as 0xC3 is negative and would index outside hex.
            // As unsigned it splits into 12 and 3, giving "%C3".
            const auto byte = static_cast<unsigned char>(c);
            result += '%';
            result += hex[byte >> 4];
            result += hex[byte & 0xF];
        }
    }
    return result;
}

} // namespace velmora
