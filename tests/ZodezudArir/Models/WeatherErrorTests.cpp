/*
 * Checks the texts and retry flag of WeatherError, its equality and hash, the Fetched wrapper that
 * carries such an error as the reason for a fallback, and the raw names of DataSource. Errors are
 * built by named factories, some with a payload that ends up in the detail text. Fetched::map
 * changes the value and keeps everything around it.
 */
#include "ZodezudArir/Models/DataSource.h"
#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/WeatherError.h"

#include <gtest/gtest.h>
#include <unordered_set>

namespace velmora {
namespace {

// One row of the table below: an error with the title, detail and transience expected from it.
struct ErrorCase {
    WeatherError error;
    const char* title;
    const char* detail;
    bool transient;
};

TEST(WeatherErrorTests, TitlesDetailsAndTransience) {
    // HTTP codes split at 500 for the title: 499 is "refused", 500 is "having trouble", with no
    // upper limit, as 1200 shows. Transience follows the same split except for 429, which is
    // transient yet keeps the "refused" title. Negative codes fall on the lower side and are
    // printed as they are.
    const ErrorCase cases[] = {
        {WeatherError::offline(), "You're offline",
         "Check your internet connection. Saved data is shown with its age.", true},
        {WeatherError::timedOut(), "The weather service didn't respond",
         "Velmora will try again automatically.", true},
        {WeatherError::rateLimited(), "The weather service asked us to slow down",
         "Requests resume in a few seconds.", true},
        {WeatherError::http(499), "The weather service refused the request",
         "HTTP 499. Velmora will try again automatically.", false},
        {WeatherError::http(500), "The weather service is having trouble",
         "HTTP 500. Velmora will try again automatically.", true},
        {WeatherError::http(429), "The weather service refused the request",
         "HTTP 429. Velmora will try again automatically.", true},
        {WeatherError::http(404), "The weather service refused the request",
         "HTTP 404. Velmora will try again automatically.", false},
        {WeatherError::http(1200), "The weather service is having trouble",
         "HTTP 1200. Velmora will try again automatically.", true},
        {WeatherError::http(-5), "The weather service refused the request",
         "HTTP -5. Velmora will try again automatically.", false},
        {WeatherError::outsideCoverage(), "Outside NWS coverage",
         "The National Weather Service only forecasts for the United States and its territories.",
         false},
        {WeatherError::decoding("the observation time"), "Unexpected data from the weather service",
         "Couldn't read the observation time.", false},
        {WeatherError::decoding(""), "Unexpected data from the weather service", "Couldn't read .",
         false},
        {WeatherError::invalidRequest(""), "Invalid request", "", false},
        {WeatherError::cancelled(), "Cancelled", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.error.title(), c.title);
        EXPECT_EQ(c.error.detail(), c.detail);
        EXPECT_EQ(c.error.isTransient(), c.transient);
        // what() returns a C string, so STREQ compares the characters where EQ would compare
        // addresses.
        EXPECT_STREQ(c.error.what(), c.title);
    }
}

TEST(WeatherErrorTests, EqualityCoversCaseAndPayload) {
    // The same payload under two kinds of error is not equal, so the kind must take part in the
    // comparison.
    EXPECT_NE(WeatherError::decoding("x"), WeatherError::invalidRequest("x"));
    EXPECT_EQ(WeatherError::http(500), WeatherError::http(500));
    EXPECT_NE(WeatherError::http(500), WeatherError::http(501));
    std::unordered_set<WeatherError> set{WeatherError::http(500), WeatherError::http(500),
                                         WeatherError::offline()};
    // The repeated HTTP 500 collapses into one element, which needs equal errors to hash alike.
    EXPECT_EQ(set.size(), 2u);
}

TEST(WeatherErrorTests, FetchedMapKeepsEnvelope) {
    const Fetched<int> plain{4, Date(10), DataSource::nws, std::nullopt};
    // Without a reason the result does not count as a fallback.
    EXPECT_FALSE(plain.isFallback());
    const Fetched<int> copy{4, Date(10), DataSource::ncep, WeatherError::timedOut()};
    // The mapping may change the type: the int 4 is doubled and becomes the text "8", while time,
    // source and reason are carried over.
    const auto mapped = copy.map([](int v) { return std::to_string(v * 2); });
    EXPECT_EQ(mapped.value, "8");
    EXPECT_EQ(mapped.fetchedAt, Date(10));
    EXPECT_EQ(mapped.source, DataSource::ncep);
    EXPECT_EQ(mapped.fallbackReason, WeatherError::timedOut());
    // An exception thrown by the callback leaves map() unchanged; it is neither swallowed nor
    // stored as the fallback reason.
    EXPECT_THROW(copy.map([](int) -> int { throw WeatherError::decoding("x"); }), WeatherError);
}

TEST(WeatherErrorTests, DataSourceRawValues) {
    EXPECT_EQ(dataSourceFromRaw("nws"), DataSource::nws);
    // Raw names are matched with letter case, so the upper-case form gives an empty optional.
    EXPECT_EQ(dataSourceFromRaw("NWS"), std::nullopt);
    EXPECT_EQ(attribution(DataSource::sample), "Sample data, not current weather");
    EXPECT_EQ(attribution(DataSource::ncep), "NOAA/NWS NCEP (MRMS)");
}

} // namespace
} // namespace velmora
