#include "ZodezudArir/Networking/CurlURL.h"
#include "ZodezudArir/Providers/ParsedURL.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ParsedURLTests, AcceptsAbsoluteURLsAndCleanRelativeReferences) {
    const struct {
        const char* text;
        bool accepted;
        std::optional<std::string_view> scheme;
        std::string lastPathComponent;
    } cases[] = {
        {"https://api.weather.gov/stations/KBUF", true, "https", "KBUF"},
        {"https://api.weather.gov/stations/KBUF/", true, "https", "KBUF"},
        {"https://api.weather.gov/stations/KBUF?x=1#top", true, "https", "KBUF"},
        {"https://api.weather.gov/stations/K%42UF", true, "https", "KBUF"},
        {"HTTP://api.weather.gov", true, "HTTP", "/"},
        {"ftp://example.com/a/b", true, "ftp", "b"},
        {"stations/KBUF", true, std::nullopt, "KBUF"},
        {"/stations/KBUF//", true, std::nullopt, "KBUF"},
        {"", false, std::nullopt, ""},
        {"not a url", false, std::nullopt, ""},
        {"https://api.weather .gov/", false, std::nullopt, ""},
        {"https://[bad", false, std::nullopt, ""},
        {"stations/%zz", false, std::nullopt, ""},
        {"stations/\"KBUF\"", false, std::nullopt, ""},
        {"urn:oid:2.49.0.1", false, std::nullopt, ""},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.text);
        const auto url = ParsedURL::parse(testCase.text);
        ASSERT_EQ(url.has_value(), testCase.accepted);
        if (url) {
            EXPECT_EQ(url->scheme(), testCase.scheme);
            EXPECT_EQ(url->lastPathComponent(), testCase.lastPathComponent);
        }
    }
}

// What curl's own URL parser makes of `text` by the same rules: an absolute URL of any scheme,
// or a clean relative reference resolved against a placeholder root. The last path component,
// or none when curl refuses the text.
std::optional<std::string> curlsLastPathComponent(const std::string& text, bool relative) {
    CurlURL url;
    if (relative && !url.set(CURLUPART_URL, "https://relative.invalid/")) {
        return std::nullopt;
    }
    if (!url.set(CURLUPART_URL, text, CURLU_NON_SUPPORT_SCHEME)) {
        return std::nullopt;
    }
    const auto path = url.get(CURLUPART_PATH, CURLU_URLDECODE);
    if (!path) {
        return std::string();
    }
    const auto last = path->find_last_not_of('/');
    if (last == std::string::npos) {
        return *path;
    }
    const auto slash = path->rfind('/', last);
    return path->substr(slash + 1, last - slash);
}

TEST(ParsedURLTests, ReadsAbsoluteURLsAsCurlDoes) {
    for (const std::string text : {
             "https://api.weather.gov/zones/forecast/NYZ010",
             "https://api.weather.gov/products/types/LSR/locations/BUF",
             "https://api.weather.gov/gridpoints/BUF/35,47/forecast?units=us",
             "https://api.weather.gov/a/./b/../c/",
             "https://api.weather.gov/a/%2e%2e/b",
             "https://api.weather.gov/%00",
             "https://api.weather.gov/K%2",
             "https://api.weather.gov:443/x",
             "https://api.weather.gov:/x",
             "https://api.weather.gov:0x1/x",
             "https://api.weather.gov:65536/x",
             "https://api.weather.gov:000000080/x",
             "https://user:secret@api.weather.gov/x",
             "https://a@b@api.weather.gov/x",
             "https://@/x",
             "https://:80/x",
             "https:api.weather.gov/x",
             "https:/api.weather.gov/x",
             "https:///api.weather.gov/x",
             "https:////api.weather.gov/x",
             "https://",
             "https://api.weather.gov?x#y",
             "https://api.weather.gov#/a/b",
             "https://[::1]/x",
             "https://[::1]:8080/x",
             "https://[::1]x/x",
             "https://[fe80::1%25eth0]/x",
             "https://[::g]/x",
             "https://[]/x",
             "https://api.weather%2egov/x",
             "https://api.weather%2fgov/x",
             "https://api%0aweather.gov/x",
             "https://api_weather.gov/x",
             "https://api.weather.gov!/x",
             "https://caf\xc3\xa9.example/x",
             "https://api.weather.gov/caf\xc3\xa9",
             "https://api.weather.gov/a\tb",
             "https://api.weather.gov/a\x7f",
             "https://api.weather.gov/a b",
             "https://api.weather.gov/{x}|\"^`",
             "https://127.0.0.1/x",
             "https://999.1/x",
             "custom+scheme.v1://host/x",
             "abcdefghijabcdefghijabcdefghijabcdefghi://host/x",
             "abcdefghijabcdefghijabcdefghijabcdefghij://host/x",
             "abcdefghijabcdefghijabcdefghijabcdefghijk://host/x",
             "file:///var/tmp/x",
             "file://localhost/var/tmp/x",
             "file://elsewhere/var/tmp/x",
             "file:/var/tmp/x",
             "file:/c:/x",
             "file://c:/x",
             "file:/",
             "mailto:nws@noaa.gov",
             "urn:oid:2.49.0.1",
         }) {
        SCOPED_TRACE(text);
        const auto url = ParsedURL::parse(text);
        const auto expected = curlsLastPathComponent(text, false);
        ASSERT_EQ(url.has_value(), expected.has_value());
        if (url) {
            EXPECT_EQ(url->lastPathComponent(), *expected);
        }
    }
}

TEST(ParsedURLTests, ReadsHostAndPortAsCurlDoes) {
    for (const std::string text : {
             "https://api.weather.gov/zones/forecast/NYZ010",
             "HTTPS://api.weather.gov/x",
             "https://API.Weather.gov/x",
             "https://api.weather.gov:443/x",
             "https://api.weather.gov:0443/x",
             "https://api.weather.gov:/x",
             "https://api.weather.gov:8443",
             "http://api.weather.gov/x",
             "http://api.weather.gov?x",
             "https://api.weather.gov#x",
             "https://api.weather.gov@example.com/x",
             "https://user:pass@api.weather.gov:443/x",
             "https://api%2eweather.gov/x",
             "https:/api.weather.gov/x",
             "https:///api.weather.gov/x",
             "https://api.weather.gov.example.com/x",
             "custom://api.weather.gov/x",
             "custom://api.weather.gov:99/x",
         }) {
        SCOPED_TRACE(text);
        const auto url = ParsedURL::parse(text);
        CurlURL curl;
        ASSERT_TRUE(url);
        ASSERT_TRUE(curl.set(CURLUPART_URL, text, CURLU_NON_SUPPORT_SCHEME));
        EXPECT_EQ(url->host(), curl.get(CURLUPART_HOST));
        const auto port = curl.get(CURLUPART_PORT, CURLU_DEFAULT_PORT);
        EXPECT_EQ(url->port(), port ? std::optional(std::stoi(*port)) : std::nullopt);
    }
    EXPECT_EQ(ParsedURL::parse("/zones/forecast/NYZ010")->host(), std::nullopt);
    EXPECT_EQ(ParsedURL::parse("//api.weather.gov/x")->host(), "api.weather.gov");
    EXPECT_EQ(ParsedURL::parse("file:///var/tmp/x")->host(), std::nullopt);
}

TEST(ParsedURLTests, ResolvesRelativeReferencesAsCurlDoes) {
    for (const std::string text : {
             "stations/KBUF",
             "/stations/KBUF//",
             "../../stations/./KBUF",
             "stations/..",
             "?x=1",
             "#top",
             "//api.weather.gov/stations/KBUF",
             "//api.weather.gov:99999/x",
             "//[bad/x",
             "stations/K%42UF",
             "stations/%00",
         }) {
        SCOPED_TRACE(text);
        const auto url = ParsedURL::parse(text);
        const auto expected = curlsLastPathComponent(text, true);
        ASSERT_EQ(url.has_value(), expected.has_value());
        if (url) {
            EXPECT_EQ(url->scheme(), std::nullopt);
            EXPECT_EQ(url->lastPathComponent(), *expected);
        }
    }
}

} // namespace
} // namespace velmora
