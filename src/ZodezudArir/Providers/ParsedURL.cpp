#include "ZodezudArir/Providers/ParsedURL.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <netinet/in.h>

namespace velmora {

namespace {

// curl's limits: the longest URL text and the longest scheme it reads.
constexpr std::size_t maximumLength = 8000000;
constexpr std::size_t maximumSchemeLength = 40;

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int hexValue(char c) {
    return isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}
bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Where the first of the characters that end a URL part stands, else the text's end. A plain
// loop: string_view's own search looks each character up in the set with a call.
template <class Ends> std::size_t partEnd(std::string_view text, Ends ends) {
    return static_cast<std::size_t>(std::find_if(text.begin(), text.end(), ends) - text.begin());
}

// Schemes compare without regard to case; `lowerCase` is written in lower case.
bool isScheme(std::string_view scheme, std::string_view lowerCase) {
    return std::equal(scheme.begin(), scheme.end(), lowerCase.begin(), lowerCase.end(),
                      [](char a, char b) { return (a | 0x20) == b; });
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

// No control character, no space, and not longer than curl reads.
bool isClean(std::string_view text) {
    if (text.size() > maximumLength) {
        return false;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

// "%XX" decoded; a "%" without two hexadecimal digits stays. None when a decoded byte is a
// control character.
std::optional<std::string> percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%' && i + 2 < text.size() && isHexDigit(text[i + 1]) && isHexDigit(text[i + 2])) {
            c = static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        }
        if (static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        }
        decoded += c;
    }
    return decoded;
}

// The bytes curl refuses in a host name, once it is percent-decoded.
constexpr auto notInHostName = [] {
    std::array<bool, 256> table{};
    for (const char c : std::string_view(" \r\n\t/:#?!@{}[]\\$'\"^`*<>=;,+&()%")) {
        table[static_cast<unsigned char>(c)] = true;
    }
    return table;
}();

bool isHostName(std::string_view host) {
    std::optional<std::string> decoded;
    if (host.find('%') != std::string_view::npos) {
        decoded = percentDecoded(host);
        if (!decoded) {
            return false;
        }
        host = *decoded;
    }
    return !host.empty() && std::none_of(host.begin(), host.end(), [](char c) {
        return notInHostName[static_cast<unsigned char>(c)];
    });
}

// "[address]" or "[address%zone]".
bool isIPv6Literal(std::string_view host) {
    if (host.size() < 4 || host.back() != ']') {
        return false;
    }
    std::string_view address = host.substr(1, host.size() - 2);
    const auto end = address.find_first_not_of("0123456789abcdefABCDEF:.");
    if (end != std::string_view::npos) {
        auto zone = address.substr(end);
        if (zone.front() != '%') {
            return false;
        }
        zone.remove_prefix(startsWith(zone, "%25") && zone.size() > 3 ? 3 : 1);
        if (zone.empty() || zone.size() > 15 || zone.find(']') != std::string_view::npos) {
            return false;
        }
        address = address.substr(0, end);
    }
    in6_addr binary{};
    return inet_pton(AF_INET6, std::string(address).c_str(), &binary) == 1;
}

// A decimal port number up to 65535 (leading zeros allowed); none for anything else.
std::optional<int> portNumber(std::string_view port) {
    if (port.empty() || partEnd(port, [](char c) { return !isDigit(c); }) != port.size()) {
        return std::nullopt;
    }
    port.remove_prefix(std::min(port.find_first_not_of('0'), port.size() - 1));
    if (port.size() > 5) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : port) {
        value = value * 10 + (c - '0');
    }
    return value <= 0xffff ? std::optional(value) : std::nullopt;
}

struct HostAndPort {
    std::string_view host;
    std::string_view port; // empty for none
};

// [user-info "@"] host [":" port]; the user information ends at the first "@". None when the
// brackets of an IPv6 host do not close.
std::optional<HostAndPort> splitAuthority(std::string_view authority) {
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        authority.remove_prefix(at + 1);
    }
    std::size_t hostEnd = authority.find(':');
    if (startsWith(authority, "[")) {
        hostEnd = authority.find(']');
        if (hostEnd == std::string_view::npos) {
            return std::nullopt;
        }
        ++hostEnd;
        if (hostEnd < authority.size() && authority[hostEnd] != ':') {
            return std::nullopt;
        }
    }
    return HostAndPort{authority.substr(0, hostEnd),
                       hostEnd < authority.size() ? authority.substr(hostEnd + 1) : ""};
}

bool isAuthority(std::string_view authority) {
    const auto parts = splitAuthority(authority);
    // An empty port is the scheme's default.
    return parts && (parts->port.empty() || portNumber(parts->port)) &&
           (startsWith(parts->host, "[") ? isIPv6Literal(parts->host) : isHostName(parts->host));
}

// The path ends where the query or the fragment begins.
std::string_view pathOf(std::string_view rest) {
    return rest.substr(0, partEnd(rest, [](char c) { return c == '?' || c == '#'; }));
}

// RFC 3986 section 5.2.4, as curl applies it to every path it parses; "/" for no path.
std::string withoutDotSegments(std::string_view input) {
    std::string output;
    const auto dropLastSegment = [&] {
        const auto slash = output.rfind('/');
        output.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!input.empty()) {
        if (startsWith(input, "../")) {
            input.remove_prefix(3);
        } else if (startsWith(input, "./")) {
            input.remove_prefix(2);
        } else if (startsWith(input, "/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (startsWith(input, "/../")) {
            input.remove_prefix(3);
            dropLastSegment();
        } else if (input == "/..") {
            input = "/";
            dropLastSegment();
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            const auto end = input.find('/', 1);
            output += input.substr(0, end);
            input.remove_prefix(end == std::string_view::npos ? input.size() : end);
        }
    }
    return output.empty() ? "/" : output;
}

bool isDrivePrefix(std::string_view text) {
    return text.size() >= 2 && isAlpha(text[0]) && (text[1] == ':' || text[1] == '|') &&
           (text.size() == 2 || text[2] == '/' || text[2] == '\\');
}

// The path of a "file:" URL: no host but "localhost" or "127.0.0.1", and no drive letter.
std::optional<std::string_view> filePath(std::string_view text) {
    std::string_view path = text.substr(5);
    if (text.size() <= 6) {
        return std::nullopt;
    }
    if (startsWith(path, "//")) {
        path.remove_prefix(2);
        if (!startsWith(path, "/") && !isDrivePrefix(path)) {
            if (!startsWith(path, "localhost/") && !startsWith(path, "127.0.0.1/")) {
                return std::nullopt;
            }
            path.remove_prefix(9);
        }
    }
    if ((startsWith(path, "/") && isDrivePrefix(path.substr(1))) || isDrivePrefix(path)) {
        return std::nullopt;
    }
    return pathOf(path);
}

// The path after "//" and an authority as curl reads them: one to three slashes, then a host
// that is a name or a bracketed IPv6 address, then an optional port.
std::optional<std::string_view> pathAfterAuthority(std::string_view rest) {
    const auto slashes = std::min(rest.find_first_not_of('/'), rest.size());
    if (slashes < 1 || slashes > 3) {
        return std::nullopt;
    }
    rest.remove_prefix(slashes);
    const auto authorityEnd =
        partEnd(rest, [](char c) { return c == '/' || c == '?' || c == '#'; });
    if (authorityEnd == 0 || !isAuthority(rest.substr(0, authorityEnd))) {
        return std::nullopt;
    }
    return pathOf(rest.substr(authorityEnd));
}

std::optional<std::string_view> absolutePath(std::string_view text, std::size_t scheme) {
    if (scheme > maximumSchemeLength || !isClean(text)) {
        return std::nullopt;
    }
    return isScheme(text.substr(0, scheme), "file") ? filePath(text)
                                                    : pathAfterAuthority(text.substr(scheme + 1));
}

// A relative reference's path, resolved against a root, which gives it a leading "/".
std::optional<std::string_view> relativePath(std::string_view text) {
    if (!hasOnlyURLCharacters(text)) {
        return std::nullopt;
    }
    return startsWith(text, "//") ? pathAfterAuthority(text) : pathOf(text);
}

// The path of `text` as it is written, or none when the text is no URL.
std::optional<std::string_view> pathOfURL(std::string_view text, std::size_t scheme) {
    if (text.empty()) {
        return std::nullopt;
    }
    return scheme == 0 ? relativePath(text) : absolutePath(text, scheme);
}

} // namespace

std::optional<ParsedURL> ParsedURL::parse(std::string_view text) {
    const std::size_t scheme = schemeLength(text);
    const auto path = pathOfURL(text, scheme);
    if (!path) {
        return std::nullopt;
    }
    return ParsedURL(text, scheme, static_cast<std::size_t>(path->data() - text.data()),
                     path->size());
}

bool ParsedURL::isValid(std::string_view text) {
    return pathOfURL(text, schemeLength(text)).has_value();
}

std::optional<std::string_view> ParsedURL::scheme() const {
    if (schemeLength_ == 0) {
        return std::nullopt;
    }
    return std::string_view(text_).substr(0, schemeLength_);
}

std::string_view ParsedURL::authority() const {
    const bool hasAuthority =
        schemeLength_ == 0 ? startsWith(text_, "//") : !isScheme(*scheme(), "file");
    if (!hasAuthority) {
        return {};
    }
    auto start = schemeLength_ == 0 ? 0 : schemeLength_ + 1;
    start = std::min(text_.find_first_not_of('/', start), pathStart_);
    return std::string_view(text_).substr(start, pathStart_ - start);
}

std::optional<std::string> ParsedURL::host() const {
    const auto parts = splitAuthority(authority());
    if (!parts || parts->host.empty()) {
        return std::nullopt;
    }
    return percentDecoded(parts->host);
}

std::optional<int> ParsedURL::port() const {
    const auto parts = splitAuthority(authority());
    if (!parts || parts->host.empty()) {
        return std::nullopt;
    }
    if (!parts->port.empty()) {
        return portNumber(parts->port);
    }
    const auto name = scheme().value_or("");
    return isScheme(name, "https")  ? std::optional(443)
           : isScheme(name, "http") ? std::optional(80)
                                    : std::nullopt;
}

std::string ParsedURL::lastPathComponent() const {
    const auto written = std::string_view(text_).substr(pathStart_, pathLength_);
    const auto path = percentDecoded(withoutDotSegments(
        startsWith(written, "/") ? std::string(written) : '/' + std::string(written)));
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
