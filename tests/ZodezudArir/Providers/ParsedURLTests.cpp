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

} // namespace
} // namespace velmora
