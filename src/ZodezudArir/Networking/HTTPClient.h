#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Networking/HTTPTransport.h"
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Networking/SharedBytes.h"
#include "ZodezudArir/Networking/URLError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <variant>
#include <vector>

namespace velmora {

// The one way into the network. A GET is answered from the response cache while the copy is
// fresh; otherwise one request per URL is shared by all its callers, failures that pass by
// themselves are retried, and after a final failure the last saved copy comes back with that
// failure attached.
class HTTPClient {
public:
    struct Response {
        // Shared with the cache's copy and with every caller of the same request.
        SharedBytes data;
        // When the bytes were received; for a cached or saved copy, when it was stored.
        Date fetchedAt;
        // Present only on a saved copy returned after a failure: that failure.
        std::optional<WeatherError> fallbackReason;
    };

    // How one GET may use the cache. Without the cache there is neither a cache write nor a
    // saved-copy fallback.
    struct GetOptions {
        // The text of the "Accept" header.
        std::string accept = {};
        // How old, in seconds, a cached copy may be and still answer without a request.
        double maxAge = 0;
        // Whether a saved copy of any age comes back after a final failure.
        bool allowStaleFallback = true;
        bool useCache = true;
        // Runs on a body received with a 2xx status before it is stored (a service decodes it
        // here). When it throws, the body is not stored, so the earlier copy stays for the
        // fallback, and the error passes on to every caller of the shared request. It also runs
        // on a cached copy before that copy is returned: a copy it throws a WeatherError for is
        // dropped from the cache and never returned.
        std::function<void(const std::vector<std::uint8_t>& data)> validate = nullptr;
    };

    // Waits the given seconds; throws CancellationError when the stop token is triggered.
    using Sleep = std::function<void(double seconds, std::stop_token stop)>;
    using Clock = std::function<Date()>;

    HTTPClient(std::shared_ptr<HTTPTransport> transport, std::shared_ptr<ResponseCache> cache,
               std::string userAgent, int maxRetries, Sleep sleep = defaultSleep,
               Clock clock = Date::now);

    std::string userAgent() const;
    Date freshAfter() const;
    // How many callers wait for the running request of this URL (its starter included).
    std::size_t inFlightCallers(const std::string& url) const;

    // Requests already built, retries of a running request included, keep the old text.
    void setUserAgent(std::string userAgent);
    // Copies stored at or before `before` stop counting as fresh, and so do copies stored ahead
    // of the clock before this call; they stay usable as saved copies after a failure.
    void expireCachedResponses(Date before);

    // Throws WeatherError, or CancellationError when `stop` is triggered before the answer. A
    // request shared by several callers goes on while any of them still waits: cancelling one
    // caller ends only that caller's wait, and the request stops once every caller has given up.
    Response get(const std::string& url, const GetOptions& options, std::stop_token stop);

    static WeatherError map(const URLError& error);
    // Waits on the steady clock; a cancel wakes it at once.
    static void defaultSleep(double seconds, std::stop_token stop);

private:
    struct SharedFetch;
    struct Failure {
        WeatherError error;
        std::optional<double> requestedDelay;
    };

    std::optional<Response> freshCopy(const std::string& url, const GetOptions& options);
    std::optional<ResponseCache::Entry>
    usableOrDropped(const std::string& url, const GetOptions& options, ResponseCache::Entry entry);
    Response runSharedFetch(const std::string& url, const GetOptions& options, std::stop_token stop,
                            const std::shared_ptr<SharedFetch>& shared);
    Response awaitSharedFetch(const std::string& url, std::stop_token stop,
                              const std::shared_ptr<SharedFetch>& shared);
    void giveUp(std::unique_lock<std::mutex> lock, const std::string& url,
                const std::shared_ptr<SharedFetch>& shared);
    bool leaveLocked(const std::string& url, const std::shared_ptr<SharedFetch>& shared);
    void forgetLocked(const std::string& url, const std::shared_ptr<SharedFetch>& shared);
    static Response outcomeOf(const SharedFetch& shared);

    Response fetch(const std::string& url, const GetOptions& options, std::stop_token stop);
    std::variant<Response, Failure> sendOnce(const HTTPRequest& request, const GetOptions& options,
                                             std::stop_token stop);
    Response succeeded(std::vector<std::uint8_t> data, const std::string& url,
                       const GetOptions& options);
    Response savedCopyOrThrow(const std::string& url, const GetOptions& options,
                              const WeatherError& failure);
    HTTPRequest makeRequest(const std::string& url, const std::string& accept) const;
    bool isFresh(const ResponseCache::Entry& entry, const std::string& url, Date now,
                 double maxAge) const;

    const std::shared_ptr<HTTPTransport> transport_;
    const std::shared_ptr<ResponseCache> cache_;
    const int maxRetries_;
    const Sleep sleep_;
    const Clock clock_;

    // Guards the fields below; never held across a send, a sleep or a cache call.
    mutable std::mutex mutex_;
    std::string userAgent_;
    std::map<std::string, std::shared_ptr<SharedFetch>> inFlight_;
    Date freshAfter_ = Date::distantPast();
    // The clock at the last expiry, and the URLs stored since: a copy stored later than that
    // moment by no one since was stored ahead of the clock, and is old as well.
    std::optional<Date> expiredAt_;
    std::set<std::string> storedSinceExpiry_;
};

} // namespace velmora
