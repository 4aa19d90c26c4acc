/*
 * Carries a loading failure as an exception with a numeric code for handlers to branch on and a
 * text for what(). Since it derives from std::runtime_error, a handler for it must stand before
 * one for std::runtime_error or std::exception, or the code is out of reach.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace velmora {

// A failure of the URL loading, carrying the negative URL-loading code that the transport
// mapped the underlying network failure onto.
class URLError : public std::runtime_error {
public:
    static constexpr int unknown = -1;
    static constexpr int cancelled = -999;
    static constexpr int badURL = -1000;
    static constexpr int timedOut = -1001;
    static constexpr int unsupportedURL = -1002;
    static constexpr int cannotFindHost = -1003;
    static constexpr int cannotConnectToHost = -1004;
    static constexpr int networkConnectionLost = -1005;
    static constexpr int dnsLookupFailed = -1006;
    static constexpr int httpTooManyRedirects = -1007;
    static constexpr int notConnectedToInternet = -1009;
    static constexpr int badServerResponse = -1011;
    static constexpr int cannotDecodeContentData = -1015;
    static constexpr int internationalRoamingOff = -1018;
    static constexpr int dataNotAllowed = -1020;
    static constexpr int secureConnectionFailed = -1200;
    static constexpr int serverCertificateUntrusted = -1202;

    // The code is stored unchecked, so readers must cope with values outside the constants above.
    URLError(int code, const std::string& description)
        : std::runtime_error(description), code_(code) {}

    int code() const { return code_; }

private:
    int code_;
};

} // namespace velmora
