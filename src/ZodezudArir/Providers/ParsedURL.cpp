#include "ZodezudArir/Providers/ParsedURL.h"

namespace velmora {

namespace {

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// RFC 3986: scheme = ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ), then ":".
std::size_t schemeLength(std::string_view text) {
    if (text.empty() || !isAlpha(text.front())) {
        return 0;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == ':') {
            return i;
        }
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return 0;
        }
    }
    return 0;
}

// Unreserved, reserved and percent-escaped characters only (RFC 3986).
bool hasOnlyURLCharacters(std::string_view text) {
    constexpr std::string_view allowed = "-._~:/?#[]@!$&'()*+,;=";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2])) {
                return false;
            }
            i += 2;
        } else if (!isAlpha(c) && !isDigit(c) && allowed.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<ParsedURL> ParsedURL::parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    CurlURL url;
    const std::size_t scheme = schemeLength(text);
    // A relative reference is resolved against a placeholder root only to reach its path.
    if (scheme == 0 &&
        (!hasOnlyURLCharacters(text) || !url.set(CURLUPART_URL, "https://relative.invalid/"))) {
        return std::nullopt;
    }
    if (!url.set(CURLUPART_URL, std::string(text), CURLU_NON_SUPPORT_SCHEME)) {
        return std::nullopt;
    }
    return ParsedURL(text, scheme, std::move(url));
}

std::optional<std::string_view> ParsedURL::scheme() const {
    if (schemeLength_ == 0) {
        return std::nullopt;
    }
    return std::string_view(text_).substr(0, schemeLength_);
}

std::string ParsedURL::lastPathComponent() const {
    const auto path = url_.get(CURLUPART_PATH, CURLU_URLDECODE);
    if (!path) {
        return {};
    }
    const auto last = path->find_last_not_of('/');
    if (last == std::string::npos) {
        return *path; // "/" alone names the root
    }
    const auto slash = path->rfind('/', last);
    const auto first = slash == std::string::npos ? 0 : slash + 1;
    return path->substr(first, last + 1 - first);
}

} // namespace velmora
