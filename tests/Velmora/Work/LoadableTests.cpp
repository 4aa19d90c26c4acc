/*
 * Checks how a Loadable changes as results are applied to it, and how thrown exceptions become the
 * WeatherError it stores. A fetched value replaces both the value and the error, while a failure
 * leaves the value in place. A cancellation only ends the loading state. The last test covers the
 * step before that, turning exception pointers into errors.
 */
#include "Velmora/Work/LoadError.h"
#include "Velmora/Work/Loadable.h"
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Networking/URLError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace velmora {
namespace {

// A reason marks the value as a saved copy served because fetching failed; without one the value
// counts as fresh.
Fetched<int> fetched(int value, double at, std::optional<WeatherError> reason = std::nullopt) {
    return Fetched<int>{value, Date(at), DataSource::nws, std::move(reason)};
}

TEST(LoadableTests, SavedCopyCarriesItsFailureUntilAFreshValue) {
    Loadable<int> loadable;
    loadable.isLoading = true;
    loadable.apply(fetched(1, 10, WeatherError::timedOut()));
    EXPECT_FALSE(loadable.isLoading);
    EXPECT_EQ(loadable.fetched->fetchedAt, Date(10));
    EXPECT_EQ(loadable.error, WeatherError::timedOut());
    loadable.apply(fetched(2, 20));
    EXPECT_EQ(*loadable.value(), 2);
    EXPECT_EQ(loadable.error, std::nullopt);
}

TEST(LoadableTests, FailuresKeepTheValueAndCancellationRecordsNothing) {
    Loadable<int> loadable;
    loadable.apply(fetched(1, 10));
    loadable.isLoading = true;
    loadable.apply(WeatherError::http(503));
    EXPECT_EQ(*loadable.value(), 1);
    EXPECT_EQ(loadable.error, WeatherError::http(503));
    // A second failure replaces the first, so the error is the latest one and not the one that
    // began the trouble.
    loadable.apply(WeatherError::offline());
    EXPECT_EQ(loadable.error, WeatherError::offline());
    loadable.isLoading = true;
    loadable.apply(WeatherError::cancelled());
    EXPECT_FALSE(loadable.isLoading);
    EXPECT_EQ(loadable.error, WeatherError::offline());

    Loadable<int> empty;
    empty.isLoading = true;
    empty.apply(WeatherError::cancelled());
    EXPECT_FALSE(empty.isLoading);
    EXPECT_FALSE(empty.fetched.has_value());
    EXPECT_FALSE(empty.error.has_value());
}

TEST(LoadableTests, ThrownErrorsBecomeWeatherErrors) {
    EXPECT_EQ(weatherError(std::make_exception_ptr(WeatherError::http(503))),
              WeatherError::http(503));
    EXPECT_EQ(weatherError(std::make_exception_ptr(CancellationError())),
              WeatherError::cancelled());
    // A timeout at the URL level maps to offline, not to WeatherError::timedOut().
    EXPECT_EQ(weatherError(std::make_exception_ptr(URLError(URLError::timedOut, "timed out"))),
              WeatherError::offline());
    EXPECT_EQ(weatherError(std::make_exception_ptr(URLError(URLError::cancelled, "cancelled"))),
              WeatherError::cancelled());
    std::exception_ptr jsonFailure;
    try {
        const auto parsed = nlohmann::json::parse("{");
        (void)parsed;
    } catch (...) {
        // Keeps the library's own exception alive past the handler, so weatherError sees its real
        // type.
        jsonFailure = std::current_exception();
    }
    const auto decoding = weatherError(jsonFailure);
    EXPECT_EQ(decoding.kind(), WeatherError::Kind::decoding);
    EXPECT_FALSE(decoding.text().empty());
}

} // namespace
} // namespace velmora
