/*
 * Exercises an HTTP client's caching, retries, fallback to saved copies and sharing of one request
 * among several callers, without touching a real network. Apart from the tests of map and
 * defaultSleep, each test builds a Harness, prepares its cache and fake transport, calls get, and
 * checks the response against what the fakes recorded. Answers queued for a URL are used in order
 * and the last one repeats, which the send counts rely on. The concurrency tests hold the
 * transport or the sleep before a caller starts, wait until the client has reached the wanted
 * state, and only then cancel or release.
 */
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Support/Bytes.h"
#include "ZodezudArir/Support/Eventually.h"
#include "ZodezudArir/Support/FakeClock.h"
#include "ZodezudArir/Support/FakeSleep.h"
#include "ZodezudArir/Support/FakeTransport.h"
#include "ZodezudArir/Support/WeatherErrorOf.h"

#include <chrono>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// The fake transport and the cache are both keyed by this exact text, so an answer queued or a
// body stored under it is what a get for it finds.
const std::string url = "https://api.weather.gov/points/42.8864,-78.8784";
const std::string otherURL = "https://api.weather.gov/points/40.7128,-74.0060";
const std::string geoJSON = "application/geo+json";
// In seconds. A copy of exactly this age is already stale, as the first test pins down.
constexpr double maxAge = 600;

// A client over a fake transport, clock and sleep, with a memory-only cache.
struct Harness {
    // Members are initialised in the order they are declared, and the client is built from the
    // transport, cache, sleep and clock above it, so it has to stay last.
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<ResponseCache> cache =
        std::make_shared<ResponseCache>(std::nullopt, 400, 604800);
    FakeClock clock;
    FakeSleep sleep;
    // With these settings a failure that is worth retrying leads to at most three sends, with
    // pauses of 1.5 s and 4 s unless the server names its own.
    HTTPClient client{transport,        cache,           "Velmora/1.0 (test@example.com)", 2,
                      sleep.function(), clock.function()};

    HTTPClient::Response get(bool allowStaleFallback = true, bool useCache = true,
                             std::stop_token stop = {}, const std::string& accept = geoJSON) {
        return client.get(url,
                          {.accept = accept,
                           .maxAge = maxAge,
                           .allowStaleFallback = allowStaleFallback,
                           .useCache = useCache},
                          stop);
    }
    std::future<HTTPClient::Response>
    getLater(std::stop_token stop = {}, const std::string& accept = geoJSON, bool useCache = true) {
        // The task uses this harness from another thread, so the harness must outlive the future.
        // Tests declare the harness first: the future is then destroyed before it, and the
        // destructor of a future from std::async waits for the task to end.
        return std::async(std::launch::async, [this, stop, accept, useCache] {
            return get(true, useCache, stop, accept);
        });
    }
    // A copy stored long ago: older than the maximum age and than the freshness mark.
    Date storeOldCopy() {
        // A day is far beyond the 600 s maximum age, and the mark set below, one hour ago, is
        // later than this date too. Either alone makes the copy stale, so get has to ask the
        // transport and can use the copy only as a fallback. The date is returned so that a test
        // can compare it with fetchedAt.
        const Date storedAt = clock.now() - 86400;
        cache->store(bytes("saved"), url, storedAt);
        client.expireCachedResponses(clock.now() - 3600);
        return storedAt;
    }
};

TEST(HTTPClientTests, FreshnessBoundaries) {
    // Each row moves one limit by a millisecond to show which side the limit itself belongs to.
    // Age 600 is stale and 599.999 fresh; a copy stored at the mark is stale and one stored 1 ms
    // later fresh; 600 s ahead of the clock is still accepted and 600.001 s is not. Negative
    // values of storedAgo lie in the future.
    struct Case {
        const char* name;
        double storedAgo;                    // seconds before now
        std::optional<double> freshAfterAgo; // seconds before now
        bool fresh;
    };
    const Case cases[] = {
        {"younger than the maximum age", maxAge - 0.001, std::nullopt, true},
        {"exactly the maximum age old", maxAge, std::nullopt, false},
        {"stored exactly at the freshness mark", 10, 10, false},
        {"stored 1 ms after the freshness mark", 9.999, 10, true},
        {"stored 10 minutes ahead of the clock", -600, std::nullopt, true},
        {"stored just over 10 minutes ahead", -600.001, std::nullopt, false},
        {"stored a day ahead", -86400, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        const Date storedAt = h.clock.now() - c.storedAgo;
        h.cache->store(bytes("saved"), url, storedAt);
        if (c.freshAfterAgo) {
            h.client.expireCachedResponses(h.clock.now() - *c.freshAfterAgo);
        }
        // Queued in the fresh cases as well: a client that wrongly went to the network would then
        // return "network" and raise the send count instead of failing for want of an answer.
        h.transport->answer(url, FakeTransport::ok("network"));

        const auto response = h.get();

        EXPECT_FALSE(response.fallbackReason);
        if (c.fresh) {
            EXPECT_EQ(text(response.data), "saved");
            // A cached response carries the date it was stored, while a downloaded one carries the
            // present time of the clock. Callers can thus tell how old their data is in either
            // case.
            EXPECT_EQ(response.fetchedAt, storedAt);
            EXPECT_EQ(h.transport->sendCount(), 0u);
        } else {
            EXPECT_EQ(text(response.data), "network");
            EXPECT_EQ(response.fetchedAt, h.clock.now());
            EXPECT_EQ(h.transport->sendCount(), 1u);
        }
    }
}

TEST(HTTPClientTests, SendsIdentificationAndStoresEverySuccess) {
    struct Case {
        int status;
        const char* body;
    };
    // Both ends of the success range and an empty body. Success is not limited to 200: 204 and 299
    // are stored and returned in the same way, and an empty body still makes an entry.
    for (const Case c : {Case{200, "{\"a\":1}"}, Case{204, ""}, Case{299, "x"}}) {
        SCOPED_TRACE(c.status);
        Harness h;
        auto answer = FakeTransport::ok(c.body);
        answer.statusCode = c.status;
        h.transport->answer(url, answer);

        const auto response = h.get();

        EXPECT_EQ(text(response.data), c.body);
        EXPECT_EQ(response.fetchedAt, h.clock.now());
        const auto stored = h.cache->entry(url);
        ASSERT_TRUE(stored);
        EXPECT_EQ(text(stored->data), c.body);
        EXPECT_EQ(stored->storedAt, h.clock.now());
        const auto requests = h.transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].url, url);
        EXPECT_EQ(requests[0].timeoutInterval, 60);
        // Compared as a list, so the order counts too: User-Agent first, Accept last. Later tests
        // pick the two out with front() and back().
        const std::vector<std::pair<std::string, std::string>> headers = {
            {"User-Agent", "Velmora/1.0 (test@example.com)"}, {"Accept", geoJSON}};
        EXPECT_EQ(requests[0].headerFields, headers);
    }
}

// Downloaded, fresh or saved, the body the caller gets is the one the cache holds, not a copy.
TEST(HTTPClientTests, TheCallerSharesTheCachedBody) {
    // Covers the three ways a response can come about. The prepare step runs on a new harness and
    // leaves it so that the following get takes exactly that way.
    struct Case {
        const char* name;
        std::function<void(Harness&)> prepare;
        const char* body;
    };
    const Case cases[] = {
        {"downloaded", [](Harness& h) { h.transport->answer(url, FakeTransport::ok("network")); },
         "network"},
        {"a fresh copy", [](Harness& h) { h.cache->store(bytes("saved"), url, h.clock.now() - 1); },
         "saved"},
        {"the saved copy after a failure",
         [](Harness& h) {
             // Status 400 is not retried, so a single send is enough to reach the fallback.
             h.storeOldCopy();
             h.transport->answer(url, FakeTransport::status(400));
         },
         "saved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        c.prepare(h);

        const auto response = h.get();

        EXPECT_EQ(text(response.data), c.body);
        const auto stored = h.cache->entry(url);
        ASSERT_TRUE(stored);
        // Equal addresses prove that one buffer is shared; comparing the texts alone would also
        // pass for a copy.
        EXPECT_EQ(response.data.bytes().data(), stored->data.bytes().data());
    }
}

TEST(HTTPClientTests, WithoutTheCacheNothingIsReadWrittenOrFallenBackTo) {
    Harness h;
    const Date storedAt = h.clock.now() - 1;
    // One second old and therefore fresh: an ordinary get would return it without a send, so
    // "network" below shows that the cache was passed over.
    h.cache->store(bytes("saved"), url, storedAt);
    h.transport->answer(url, FakeTransport::ok("network"));

    EXPECT_EQ(text(h.get(true, false).data), "network");
    const auto stored = h.cache->entry(url);
    ASSERT_TRUE(stored);
    // The download must not replace the stored body or its date, since useCache being false rules
    // out writing as well as reading.
    EXPECT_EQ(text(stored->data), "saved");
    EXPECT_EQ(stored->storedAt, storedAt);

    // The fallback is allowed in this call and a copy exists, yet the error comes through, because
    // useCache being false takes precedence over allowStaleFallback.
    h.transport->answer(url, FakeTransport::status(503));
    EXPECT_EQ(weatherErrorOf([&] { h.get(true, false); }), WeatherError::http(503));
    // One send for the first get and three for the second, whose 503 is retried twice.
    EXPECT_EQ(h.transport->sendCount(), 4u);
}

TEST(HTTPClientTests, ExpiringMakesEveryCopyStaleButKeepsItAsSavedCopy) {
    Harness h;
    const Date storedAt = h.clock.now() - 5;
    h.cache->store(bytes("saved"), url, storedAt);
    h.transport->answer(url,
                        FakeTransport::failure(URLError(URLError::notConnectedToInternet, "")));

    // The copy is five seconds old, well within the maximum age, so the mark alone makes it stale.
    // Expiring does not delete anything, which is why the same copy can still serve as the
    // fallback when the transport is offline.
    h.client.expireCachedResponses(h.clock.now());
    EXPECT_EQ(h.client.freshAfter(), h.clock.now());
    const auto response = h.get();

    EXPECT_EQ(h.transport->sendCount(), 1u);
    EXPECT_EQ(text(response.data), "saved");
    EXPECT_EQ(response.fetchedAt, storedAt);
    EXPECT_EQ(response.fallbackReason, WeatherError::offline());

    // An earlier mark moves it back: the copy is fresh again.
    h.client.expireCachedResponses(Date::distantPast());
    // With the mark in the distant past only the age of five seconds counts. The copy answers
    // without a fallback reason, and the send count stays at 1.
    EXPECT_FALSE(h.get().fallbackReason);
    EXPECT_EQ(h.transport->sendCount(), 1u);
}

TEST(HTTPClientTests, ExpiringMakesACopyStoredAheadOfTheClockStaleToo) {
    Harness h;
    // Its date is later than the mark set below, and 300 s ahead is within the tolerance of 600 s.
    // Comparing the stored date with the mark would therefore leave this copy fresh, so expiring
    // has to deal with such copies in addition.
    h.cache->store(bytes("ahead"), url, h.clock.now() + 300);
    h.transport->answer(url, FakeTransport::ok("network"));
    ASSERT_EQ(text(h.get().data), "ahead");

    h.client.expireCachedResponses(h.clock.now());
    // A body stored exactly at the mark counts as stale. Moving the clock by one second gives the
    // download a date after the mark, so the last get finds it fresh and sends nothing.
    h.clock.advance(1);
    EXPECT_EQ(text(h.get().data), "network");
    EXPECT_EQ(h.transport->sendCount(), 1u);
    // What was stored since the expiry is fresh again.
    EXPECT_EQ(text(h.get().data), "network");
    EXPECT_EQ(h.transport->sendCount(), 1u);
}

TEST(HTTPClientTests, ABodyThatFailsValidationIsNotStored) {
    Harness h;
    const Date storedAt = h.storeOldCopy();
    h.transport->answer(url, FakeTransport::ok("<html>Sign in to the hotel Wi-Fi</html>"));
    h.transport->answer(url, FakeTransport::status(503));
    // The validator receives the raw body and rejects it by throwing. It accepts "saved", so the
    // old copy remains usable when the second get needs it.
    const HTTPClient::GetOptions options{
        .accept = geoJSON, .maxAge = maxAge, .validate = [](const std::vector<std::uint8_t>& data) {
            if (text(data).starts_with("<html>")) {
                throw WeatherError::decoding("the document");
            }
        }};

    // A download that fails validation reaches the caller as the validator's own error. It is not
    // turned into a fallback, although a saved copy exists, and that copy must survive unchanged
    // for later failures.
    EXPECT_EQ(weatherErrorOf([&] { h.client.get(url, options, {}); }),
              WeatherError::decoding("the document"));
    ASSERT_TRUE(h.cache->entry(url));
    EXPECT_EQ(text(h.cache->entry(url)->data), "saved");

    // The next failure still falls back to the last good copy.
    const auto response = h.client.get(url, options, {});
    EXPECT_EQ(text(response.data), "saved");
    EXPECT_EQ(response.fetchedAt, storedAt);
    EXPECT_EQ(response.fallbackReason, WeatherError::http(503));
}

// A cached copy the caller cannot read (a damaged file) is dropped, fresh or saved: the service is
// asked, and a failure then comes back as itself, never as the damaged copy.
TEST(HTTPClientTests, ACachedCopyThatFailsValidationIsDroppedAndTheServiceAsked) {
    // The fresh row with an answer ends with the new body in the cache. In the two failing rows
    // the damaged copy has been removed, so there is nothing left to fall back to and the
    // service's error comes out.
    struct Case {
        const char* name;
        bool fresh;
        FakeTransport::Answer answer;
        std::optional<std::string> body; // else the failure below
        std::optional<WeatherError> failure;
    };
    const Case cases[] = {
        {"fresh copy, service answers", true, FakeTransport::ok("{}"), "{}", std::nullopt},
        {"fresh copy, service offline", true,
         FakeTransport::failure(URLError(URLError::notConnectedToInternet, "")), std::nullopt,
         WeatherError::offline()},
        {"saved copy, service failing", false, FakeTransport::status(503), std::nullopt,
         WeatherError::http(503)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // Cut off in the middle, so it ends in a quote and not in a closing brace. That is all the
        // validator below looks at.
        const std::string damaged = "{\"properties\": {\"gridId\"";
        h.cache->store(bytes(damaged), url, c.fresh ? h.clock.now() - 60 : h.clock.now() - 86400);
        h.transport->answer(url, c.answer);
        int checks = 0;
        const HTTPClient::GetOptions options{
            .accept = geoJSON,
            .maxAge = maxAge,
            .validate = [&checks](const std::vector<std::uint8_t>& data) {
                ++checks;
                // back() needs a text that is not empty, which holds for both bodies used here.
                if (text(data).back() != '}') {
                    throw WeatherError::decoding("the document");
                }
            }};

        if (c.body) {
            EXPECT_EQ(text(h.client.get(url, options, {}).data), *c.body);
            EXPECT_EQ(text(h.cache->entry(url)->data), *c.body);
        } else {
            EXPECT_EQ(weatherErrorOf([&] { h.client.get(url, options, {}); }), *c.failure);
            EXPECT_FALSE(h.cache->entry(url));
        }
        // An answer or an offline error ends the call after one send. Only the last row, a stale
        // copy with a repeated 503, goes through both retries and reaches three.
        EXPECT_EQ(h.transport->sendCount(), c.fresh || !c.failure ? 1u : 3u);
        // A lower bound, because the number of checks differs by row: a downloaded body is checked
        // in addition to the damaged copy.
        EXPECT_GE(checks, 1);
    }
}

TEST(HTTPClientTests, AGoodCopyStillAnswersAfterItsCheck) {
    Harness h;
    h.cache->store(bytes("{}"), url, h.clock.now() - 60);
    int checks = 0;
    const HTTPClient::GetOptions options{
        .accept = geoJSON,
        .maxAge = maxAge,
        .validate = [&checks](const std::vector<std::uint8_t>&) { ++checks; }};

    EXPECT_EQ(text(h.client.get(url, options, {}).data), "{}");
    // A cached body is validated once per get even when it is fresh, and passing the check costs
    // no send.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(h.transport->sendCount(), 0u);
}

TEST(HTTPClientTests, RetryDelays) {
    using Headers = std::vector<std::pair<std::string, std::string>>;
    const auto busy = [](Headers headers) { return FakeTransport::status(503, headers); };
    const auto date = "Wed, 21 Oct 2015 07:28:00 GMT";
    // The failures are answered in order before a final success, and delays lists the pause
    // expected after each. A usable Retry-After replaces the client's own pause and is limited to
    // the range 0 to 10: 120 becomes 10, -3 becomes 0 and 0.5 stays. A value that is no finite
    // number, such as a date, "inf" or "nan", leaves the usual 1.5 and then 4.
    struct Case {
        const char* name;
        std::vector<FakeTransport::Answer> failures;
        std::vector<double> delays;
    };
    const Case cases[] = {
        {"Retry-After above 10 s", {busy({{"Retry-After", "120"}})}, {10}},
        {"Retry-After of half a second", {busy({{"Retry-After", "0.5"}})}, {0.5}},
        {"Retry-After with surrounding spaces", {busy({{"Retry-After", " 2 "}})}, {2}},
        {"header name in lower case", {busy({{"retry-after", "3"}})}, {3}},
        {"negative Retry-After", {busy({{"Retry-After", "-3"}})}, {0}},
        {"Retry-After as an HTTP date",
         {busy({{"Retry-After", date}}), busy({{"Retry-After", date}})},
         {1.5, 4}},
        {"Retry-After not finite",
         {busy({{"Retry-After", "inf"}}), busy({{"Retry-After", "nan"}})},
         {1.5, 4}},
        {"rate limited", {FakeTransport::status(429)}, {1.5}},
        {"time-out of the URL loading",
         {FakeTransport::failure(URLError(URLError::timedOut, ""))},
         {1.5}},
        {"other URL-loading failure",
         {FakeTransport::failure(URLError(URLError::secureConnectionFailed, ""))},
         {1.5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        for (const auto& failure : c.failures) {
            h.transport->answer(url, failure);
        }
        h.transport->answer(url, FakeTransport::ok("network"));

        EXPECT_EQ(text(h.get().data), "network");
        // A pause of zero is still passed to the sleep function and recorded, so the negative
        // Retry-After yields a list with one 0, not an empty list.
        EXPECT_EQ(h.sleep.delays(), c.delays);
        EXPECT_EQ(h.transport->sendCount(), c.delays.size() + 1);
    }
}

TEST(HTTPClientTests, FinalFailuresFallBackToASavedCopyOfAnyAge) {
    // Rows with two delays are failures that may pass: 503, 429, time-outs and a bad server
    // response. The rest end after one send, because repeating the request is not expected to
    // help. An exception the client does not know becomes a decoding error with the exception's
    // own text, while a WeatherError from the transport is passed on as it is.
    struct Case {
        const char* name;
        FakeTransport::Answer answer; // repeated on every send
        std::size_t sends;
        std::vector<double> delays;
        WeatherError failure;
    };
    const Case cases[] = {
        {"server error every time",
         FakeTransport::status(503),
         3,
         {1.5, 4},
         WeatherError::http(503)},
        {"rate limited every time",
         FakeTransport::status(429),
         3,
         {1.5, 4},
         WeatherError::rateLimited()},
        {"client error", FakeTransport::status(400), 1, {}, WeatherError::http(400)},
        {"no network",
         FakeTransport::failure(URLError(URLError::notConnectedToInternet, "")),
         1,
         {},
         WeatherError::offline()},
        {"time-outs",
         FakeTransport::failure(URLError(URLError::timedOut, "")),
         3,
         {1.5, 4},
         WeatherError::timedOut()},
        {"bad server response",
         FakeTransport::failure(URLError(URLError::badServerResponse, "")),
         3,
         {1.5, 4},
         WeatherError::http(1011)},
        {"too many redirects",
         FakeTransport::failure(URLError(URLError::httpTooManyRedirects, "")),
         1,
         {},
         WeatherError::invalidRequest(
             "The weather service redirected the request too many times.")},
        {"a redirect to a refused scheme",
         FakeTransport::failure(URLError(URLError::unsupportedURL, "")),
         1,
         {},
         WeatherError::invalidRequest(
             "The weather service redirected the request to an address Velmora doesn't load.")},
        {"a response that is not HTTP",
         FakeTransport::failure(WeatherError::decoding("a non-HTTP response")),
         1,
         {},
         WeatherError::decoding("a non-HTTP response")},
        {"another weather error of the transport",
         FakeTransport::failure(WeatherError::offline()),
         1,
         {},
         WeatherError::offline()},
        {"any other failure of the transport",
         FakeTransport::failure(std::runtime_error("socket exploded")),
         1,
         {},
         WeatherError::decoding("socket exploded")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The copy is a day old and behind the mark, yet it is returned with its original
            // date. The failure that would have been thrown travels along as fallbackReason, so
            // the caller can report it.
            Harness h;
            h.transport->answer(url, c.answer);
            const Date storedAt = h.storeOldCopy();

            const auto response = h.get();

            EXPECT_EQ(text(response.data), "saved");
            EXPECT_EQ(response.fetchedAt, storedAt);
            EXPECT_EQ(response.fallbackReason, c.failure);
            EXPECT_EQ(h.transport->sendCount(), c.sends);
            EXPECT_EQ(h.sleep.delays(), c.delays);
        }
        // Takes away one condition of the fallback at a time. With false there is no copy but the
        // fallback is allowed; with true there is a copy but get receives false. In both runs the
        // failure must be thrown.
        for (const bool withSavedCopy : {false, true}) {
            SCOPED_TRACE(withSavedCopy ? "fallback not allowed" : "no saved copy");
            Harness h;
            h.transport->answer(url, c.answer);
            if (withSavedCopy) {
                h.storeOldCopy();
            }
            EXPECT_EQ(weatherErrorOf([&] { h.get(!withSavedCopy); }), c.failure);
        }
    }
}

TEST(HTTPClientTests, NotFoundAndCancellationNeverReturnASavedCopy) {
    // A 404 is an answer about the resource and a cancellation is the caller's wish, so neither
    // may be hidden behind old data. The second row shows that a 404 also ends a series of
    // retries: one 503, one 404, two sends.
    struct Case {
        const char* name;
        std::vector<FakeTransport::Answer> answers;
        std::size_t sends;
        bool cancellation; // else http(404)
    };
    const Case cases[] = {
        {"status 404", {FakeTransport::status(404)}, 1, false},
        {"404 after an earlier 503",
         {FakeTransport::status(503), FakeTransport::status(404)},
         2,
         false},
        {"transport fails with http(404)",
         {FakeTransport::failure(WeatherError::http(404))},
         1,
         false},
        {"cancelled URL load",
         {FakeTransport::failure(URLError(URLError::cancelled, ""))},
         1,
         true},
        {"cancellation of the send", {FakeTransport::failure(CancellationError())}, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        for (const auto& answer : c.answers) {
            h.transport->answer(url, answer);
        }
        // The fallback is allowed by default and this copy would qualify, so the exceptions below
        // show that it was refused, not merely absent.
        h.storeOldCopy();

        if (c.cancellation) {
            EXPECT_THROW(h.get(), CancellationError);
        } else {
            EXPECT_EQ(weatherErrorOf([&] { h.get(); }), WeatherError::http(404));
        }
        EXPECT_EQ(h.transport->sendCount(), c.sends);
    }
}

TEST(HTTPClientTests, CancelDuringTheWaitEndsWithoutASavedCopy) {
    Harness h;
    h.transport->answer(url, FakeTransport::status(503));
    h.storeOldCopy();
    // Has to come before the caller starts. Otherwise the first retry pause could be over before
    // the stop is requested.
    h.sleep.hold();
    std::stop_source caller;

    auto result = h.getLater(caller.get_token());
    // Makes sure that the first send has failed and the client is in its pause. A stop requested
    // earlier could end the call before its send, and the count of 1 below would not hold.
    ASSERT_TRUE(h.sleep.waitForSleeps(1));
    caller.request_stop();

    EXPECT_THROW(result.get(), CancellationError);
    EXPECT_EQ(h.transport->sendCount(), 1u);
}

TEST(HTTPClientTests, AlreadyCancelledCallerDoesNoWorkOfItsOwn) {
    Harness h;
    std::stop_source caller;
    caller.request_stop();
    h.transport->answer(url, FakeTransport::ok("network"));

    // The stop is noticed before anything is registered or sent, which the send count and the
    // number of callers in flight confirm.
    EXPECT_THROW(h.get(true, true, caller.get_token()), CancellationError);
    EXPECT_EQ(h.transport->sendCount(), 0u);
    EXPECT_EQ(h.client.inFlightCallers(url), 0u);

    // Not even the cache is read (at quit its hashing may already be torn down).
    h.cache->store(bytes("saved"), url, h.clock.now());
    // The copy is fresh, so returning it would need no network at all, but the cancellation still
    // wins. The last get, without a stop, returns the same copy and proves it was there to be
    // found.
    EXPECT_THROW(h.get(true, true, caller.get_token()), CancellationError);
    EXPECT_EQ(text(h.get().data), "saved");
}

TEST(HTTPClientTests, MapOfURLLoadingErrors) {
    // Lost or missing connections and failed lookups count as offline, and redirect problems as
    // invalid requests. Codes without a meaning of their own come out as http with a positive
    // number, such as 1200 or 1, which is no HTTP status.
    const std::pair<int, WeatherError> cases[] = {
        {URLError::notConnectedToInternet, WeatherError::offline()},
        {URLError::networkConnectionLost, WeatherError::offline()},
        {URLError::dataNotAllowed, WeatherError::offline()},
        {URLError::cannotFindHost, WeatherError::offline()},
        {URLError::cannotConnectToHost, WeatherError::offline()},
        {URLError::dnsLookupFailed, WeatherError::offline()},
        {URLError::internationalRoamingOff, WeatherError::offline()},
        {URLError::timedOut, WeatherError::timedOut()},
        {URLError::secureConnectionFailed, WeatherError::http(1200)},
        {URLError::unsupportedURL,
         WeatherError::invalidRequest(
             "The weather service redirected the request to an address Velmora doesn't load.")},
        {URLError::httpTooManyRedirects,
         WeatherError::invalidRequest(
             "The weather service redirected the request too many times.")},
        {URLError::unknown, WeatherError::http(1)},
    };
    for (const auto& [code, expected] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(HTTPClient::map(URLError(code, "")), expected);
    }
}

TEST(HTTPClientTests, DefaultSleepWaitsAndWakesAtOnceOnCancel) {
    // Uses the steady clock, which cannot be set back. Only a lower bound is checked, since a busy
    // machine may wake the thread late.
    auto started = std::chrono::steady_clock::now();
    HTTPClient::defaultSleep(0.05, {});
    EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);

    std::stop_source stop;
    started = std::chrono::steady_clock::now();
    std::jthread canceller([&] {
        std::this_thread::sleep_for(50ms);
        stop.request_stop();
    });
    // The stop arrives after about 50 ms. The limit of 2 s leaves room for slow scheduling but is
    // far below the 30 s asked for, so a sleep that ignored the stop would fail.
    EXPECT_THROW(HTTPClient::defaultSleep(30, stop.get_token()), CancellationError);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
}

TEST(HTTPClientConcurrencyTests, JoinersShareTheFirstCallersRequest) {
    // What a joiner asks for does not split the request: neither a different Accept value nor
    // useCache being false gives it a send of its own.
    struct Case {
        const char* name;
        std::string accept;
        bool useCache;
    };
    const Case joiners[] = {
        {"another Accept text", "application/ld+json", true},
        {"without the cache", geoJSON, false},
    };
    for (const auto& joiner : joiners) {
        SCOPED_TRACE(joiner.name);
        Harness h;
        h.transport->answer(url, FakeTransport::ok("network"));
        h.transport->hold(url);

        auto first = h.getLater();
        // The second caller may start only now. If both were started together, either could become
        // the one whose headers are sent.
        ASSERT_TRUE(h.transport->waitForSends(1));
        auto second = h.getLater({}, joiner.accept, joiner.useCache);
        // Releasing before the second caller has joined would let the first request finish, and
        // the second would then read the cache or send a request itself.
        ASSERT_TRUE(eventually([&] { return h.client.inFlightCallers(url) == 2; }));
        h.transport->release(url);

        EXPECT_EQ(text(first.get().data), "network");
        EXPECT_EQ(text(second.get().data), "network");
        const auto requests = h.transport->requests();
        ASSERT_EQ(requests.size(), 1u);
        // The last header is Accept, and it holds the first caller's value even when the joiner
        // asked for another one.
        EXPECT_EQ(requests[0].headerFields.back().second, geoJSON);
        EXPECT_EQ(h.client.inFlightCallers(url), 0u);
    }
}

// Whoever is cancelled, the callers still waiting receive the answer of the one request; each
// cancelled caller stops waiting at once.
TEST(HTTPClientConcurrencyTests, CancellingOneCallerCancelsOnlyThatCaller) {
    struct Case {
        const char* name;
        int cancelled; // 0 is the starter
    };
    const Case cases[] = {{"the starter", 0}, {"a joiner", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        // A saved copy is present, so a cancelled caller that fell back to it would return "saved"
        // instead of throwing.
        h.storeOldCopy();
        h.transport->answer(url, FakeTransport::ok("network"));
        h.transport->hold(url);
        std::stop_source callers[3];

        std::vector<std::future<HTTPClient::Response>> results;
        results.push_back(h.getLater(callers[0].get_token()));
        ASSERT_TRUE(h.transport->waitForSends(1));
        results.push_back(h.getLater(callers[1].get_token()));
        results.push_back(h.getLater(callers[2].get_token()));
        ASSERT_TRUE(eventually([&] { return h.client.inFlightCallers(url) == 3; }));
        callers[c.cancelled].request_stop();
        // Checked while the transport is still held, so the joiner cannot be waiting for the
        // answer. Its future is used up by this get, and the loop below must not call get on it
        // again.
        if (c.cancelled != 0) {
            // The joiner is gone before the request ends.
            ASSERT_EQ(results[c.cancelled].wait_for(5s), std::future_status::ready);
            EXPECT_THROW(results[c.cancelled].get(), CancellationError);
        }
        // The request goes on as long as someone waits for it. Three callers less one leave two,
        // whichever of them was cancelled.
        ASSERT_TRUE(eventually([&] { return h.client.inFlightCallers(url) == 2; }));
        h.transport->release(url);

        for (int caller = 0; caller < 3; ++caller) {
            if (caller == c.cancelled) {
                if (c.cancelled == 0) {
                    EXPECT_THROW(results[caller].get(), CancellationError);
                }
            } else {
                EXPECT_EQ(text(results[caller].get().data), "network") << caller;
            }
        }
        EXPECT_EQ(h.transport->sendCount(), 1u);
    }
}

TEST(HTTPClientConcurrencyTests, TheRequestStopsOnceEveryCallerHasGivenUp) {
    Harness h;
    h.storeOldCopy();
    h.transport->hold(url);
    std::stop_source starter;
    std::stop_source joiner;

    auto first = h.getLater(starter.get_token());
    ASSERT_TRUE(h.transport->waitForSends(1));
    auto second = h.getLater(joiner.get_token());
    ASSERT_TRUE(eventually([&] { return h.client.inFlightCallers(url) == 2; }));
    starter.request_stop();
    // Waits until the starter has been taken off the count, so that the joiner is certainly the
    // last one left when it is stopped.
    ASSERT_TRUE(eventually([&] { return h.client.inFlightCallers(url) == 1; }));
    joiner.request_stop();

    // The held send ends only through its cancellation; no saved copy comes back.
    EXPECT_THROW(first.get(), CancellationError);
    EXPECT_THROW(second.get(), CancellationError);
    EXPECT_EQ(h.transport->sendCount(), 1u);
    EXPECT_EQ(h.client.inFlightCallers(url), 0u);

    // The next miss starts a request of its own.
    h.transport->release(url);
    h.transport->answer(url, FakeTransport::ok("network"));
    EXPECT_EQ(text(h.get().data), "network");
    EXPECT_EQ(h.transport->sendCount(), 2u);
}

TEST(HTTPClientConcurrencyTests, AnAlreadyCancelledCallerJoinsNoRunningRequest) {
    Harness h;
    h.transport->answer(url, FakeTransport::ok("network"));
    h.transport->hold(url);
    std::stop_source lateJoiner;
    lateJoiner.request_stop();

    auto first = h.getLater();
    ASSERT_TRUE(h.transport->waitForSends(1));
    // Runs on the test's own thread while the transport is held: had it joined, it would be
    // counted in flight. The count stays at 1 and the running request is unaffected.
    EXPECT_THROW(h.get(true, true, lateJoiner.get_token()), CancellationError);
    EXPECT_EQ(h.client.inFlightCallers(url), 1u);
    h.transport->release(url);

    EXPECT_EQ(text(first.get().data), "network");
    EXPECT_EQ(h.transport->sendCount(), 1u);
}

TEST(HTTPClientConcurrencyTests, OtherCallsProceedWhileARequestIsOnTheNetwork) {
    Harness h;
    h.transport->answer(url, FakeTransport::ok("network"));
    h.transport->answer(otherURL, FakeTransport::ok("other"));
    h.transport->hold(url);

    auto held = h.getLater();
    ASSERT_TRUE(h.transport->waitForSends(1));
    // These three calls run while another thread is inside a send. If the client kept its lock
    // during a send, they would block before reaching release, and the test would hang.
    h.client.setUserAgent("Velmora/1.1");
    h.client.expireCachedResponses(h.clock.now());
    EXPECT_EQ(text(h.client.get(otherURL, {.accept = geoJSON, .maxAge = maxAge}, {}).data),
              "other");
    h.transport->release(url);

    EXPECT_EQ(text(held.get().data), "network");
}

TEST(HTTPClientConcurrencyTests, RetriesKeepTheUserAgentTheyWereBuiltWith) {
    Harness h;
    h.transport->answer(url, FakeTransport::status(503));
    h.transport->answer(url, FakeTransport::ok("network"));
    // Stops the client between its first send and the retry, so the new user agent is set at a
    // moment when the retry is still to come.
    h.sleep.hold();

    auto result = h.getLater({}, geoJSON, false);
    ASSERT_TRUE(h.sleep.waitForSleeps(1));
    h.client.setUserAgent("Velmora/1.1");
    h.sleep.release();
    EXPECT_EQ(text(result.get().data), "network");
    // Passing over the cache forces a real send. It is a new request and therefore carries the new
    // user agent, whereas the retry before it repeated the headers of its first attempt.
    h.get(true, false);

    const auto requests = h.transport->requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].headerFields.front().second, "Velmora/1.0 (test@example.com)");
    EXPECT_EQ(requests[1].headerFields.front().second, "Velmora/1.0 (test@example.com)");
    EXPECT_EQ(requests[2].headerFields.front().second, "Velmora/1.1");
    EXPECT_EQ(h.client.userAgent(), "Velmora/1.1");
}

} // namespace
} // namespace velmora
