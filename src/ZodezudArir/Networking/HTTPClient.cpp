#include "ZodezudArir/Networking/HTTPClient.h"

#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Models/DecimalText.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <string_view>

namespace velmora {

namespace {

constexpr double requestTimeoutInterval = 60;
constexpr double longestRequestedDelay = 10;
constexpr double firstRetryDelay = 1.5;
constexpr double laterRetryDelay = 4;
// A copy stored up to this many seconds ahead of the clock (a small clock correction) still
// counts as younger than any maximum age; one stored further ahead is not fresh.
constexpr double allowedClockSkew = 600;

std::string_view trimmingSpaces(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The server's requested delay in seconds when "Retry-After" holds a number. Other forms
// (such as an HTTP date) and numbers that are not finite count as absent.
std::optional<double> requestedDelay(const HTTPResponse& response) {
    const auto header = response.value("Retry-After");
    if (!header) {
        return std::nullopt;
    }
    std::string_view text = trimmingSpaces(*header);
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') {
        text.remove_prefix(1);
    }
    const auto seconds = DecimalText::number(text);
    if (!seconds || !std::isfinite(*seconds)) {
        return std::nullopt;
    }
    return seconds;
}

bool isRetried(const WeatherError& error) {
    switch (error.kind()) {
    case WeatherError::Kind::timedOut:
    case WeatherError::Kind::rateLimited:
        return true;
    case WeatherError::Kind::http:
        return error.statusCode() == 429 || error.statusCode() >= 500;
    default:
        return false;
    }
}

double retryDelay(std::optional<double> requested, int attempt) {
    if (requested) {
        return std::clamp(*requested, 0.0, longestRequestedDelay);
    }
    return attempt == 0 ? firstRetryDelay : laterRetryDelay;
}

} // namespace

// One running request for a URL, guarded by the client's mutex. Its starter runs it on its own
// thread; every caller, the starter too, waits for its end until that caller gives up.
struct HTTPClient::SharedFetch {
    std::optional<Response> response;
    std::exception_ptr failure;
    bool ended = false;
    std::size_t waiting = 1;
    // Stopped when the last waiting caller gives up.
    std::stop_source stop;
    std::condition_variable_any changed;
};

HTTPClient::HTTPClient(std::shared_ptr<HTTPTransport> transport,
                       std::shared_ptr<ResponseCache> cache, std::string userAgent, int maxRetries,
                       Sleep sleep, Clock clock)
    : transport_(std::move(transport)), cache_(std::move(cache)), maxRetries_(maxRetries),
      sleep_(std::move(sleep)), clock_(std::move(clock)), userAgent_(std::move(userAgent)) {}

std::string HTTPClient::userAgent() const {
    std::lock_guard lock(mutex_);
    return userAgent_;
}

Date HTTPClient::freshAfter() const {
    std::lock_guard lock(mutex_);
    return freshAfter_;
}

std::size_t HTTPClient::inFlightCallers(const std::string& url) const {
    std::lock_guard lock(mutex_);
    const auto found = inFlight_.find(url);
    return found == inFlight_.end() ? 0 : found->second->waiting;
}

void HTTPClient::setUserAgent(std::string userAgent) {
    std::lock_guard lock(mutex_);
    userAgent_ = std::move(userAgent);
}

void HTTPClient::expireCachedResponses(Date before) {
    const Date now = clock_();
    std::lock_guard lock(mutex_);
    freshAfter_ = before;
    expiredAt_ = now;
    storedSinceExpiry_.clear();
}

HTTPClient::Response HTTPClient::get(const std::string& url, const GetOptions& options,
                                     std::stop_token stop) {
    // A cancelled caller does no work of its own (at quit the cache's hashing may be torn down
    // already) and waits for no one.
    CancellationError::throwIfRequested(stop);
    if (options.useCache) {
        if (auto fresh = freshCopy(url, options)) {
            return std::move(*fresh);
        }
    }
    std::shared_ptr<SharedFetch> shared;
    bool joined = false;
    {
        std::lock_guard lock(mutex_);
        if (const auto running = inFlight_.find(url); running != inFlight_.end()) {
            shared = running->second;
            ++shared->waiting;
            joined = true;
        } else {
            shared = std::make_shared<SharedFetch>();
            inFlight_.emplace(url, shared);
        }
    }
    if (joined) {
        return awaitSharedFetch(url, stop, shared);
    }
    return runSharedFetch(url, options, stop, shared);
}

std::optional<HTTPClient::Response> HTTPClient::freshCopy(const std::string& url,
                                                          const GetOptions& options) {
    auto cached = cache_->entry(url);
    const Date now = clock_();
    {
        std::lock_guard lock(mutex_);
        if (!cached || !isFresh(*cached, url, now, options.maxAge)) {
            return std::nullopt;
        }
    }
    auto usable = usableOrDropped(url, options, std::move(*cached));
    if (!usable) {
        return std::nullopt;
    }
    return Response{std::move(usable->data), usable->storedAt, std::nullopt};
}

// A copy the caller cannot read (a damaged file) leaves the cache, so the next load asks the
// service instead of reading it again.
std::optional<ResponseCache::Entry> HTTPClient::usableOrDropped(const std::string& url,
                                                                const GetOptions& options,
                                                                ResponseCache::Entry entry) {
    if (options.validate) {
        try {
            options.validate(entry.data);
        } catch (const WeatherError&) {
            cache_->discard(url, entry.data);
            return std::nullopt;
        }
    }
    return entry;
}

HTTPClient::Response HTTPClient::runSharedFetch(const std::string& url, const GetOptions& options,
                                                std::stop_token stop,
                                                const std::shared_ptr<SharedFetch>& shared) {
    std::optional<Response> response;
    std::exception_ptr failure;
    bool starterGaveUp = false;
    {
        // A cancelled starter gives up like any caller; the request goes on for the others.
        std::stop_callback giveUpOnCancel(stop, [&] {
            starterGaveUp = true;
            giveUp(std::unique_lock(mutex_), url, shared);
        });
        try {
            response = fetch(url, options, shared->stop.get_token());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    std::unique_lock lock(mutex_);
    shared->response = std::move(response);
    shared->failure = failure;
    shared->ended = true;
    forgetLocked(url, shared);
    shared->changed.notify_all();
    if (starterGaveUp) {
        throw CancellationError();
    }
    --shared->waiting;
    lock.unlock();
    return outcomeOf(*shared);
}

HTTPClient::Response HTTPClient::awaitSharedFetch(const std::string& url, std::stop_token stop,
                                                  const std::shared_ptr<SharedFetch>& shared) {
    std::unique_lock lock(mutex_);
    if (!shared->changed.wait(lock, stop, [&shared] { return shared->ended; })) {
        giveUp(std::move(lock), url, shared);
        throw CancellationError();
    }
    --shared->waiting;
    lock.unlock();
    return outcomeOf(*shared);
}

// Takes the held lock: the caller leaves, and the request stops when it was the last one waiting.
void HTTPClient::giveUp(std::unique_lock<std::mutex> lock, const std::string& url,
                        const std::shared_ptr<SharedFetch>& shared) {
    const bool last = leaveLocked(url, shared);
    lock.unlock();
    if (last) {
        shared->stop.request_stop();
    }
}

// Called with the lock held; true for the last caller of a request still running. Its request is
// then no longer offered to new callers, which start one of their own.
bool HTTPClient::leaveLocked(const std::string& url, const std::shared_ptr<SharedFetch>& shared) {
    if (--shared->waiting > 0 || shared->ended) {
        return false;
    }
    forgetLocked(url, shared);
    return true;
}

// Called with the lock held; a newer request of the URL stays.
void HTTPClient::forgetLocked(const std::string& url, const std::shared_ptr<SharedFetch>& shared) {
    if (const auto entry = inFlight_.find(url);
        entry != inFlight_.end() && entry->second == shared) {
        inFlight_.erase(entry);
    }
}

// Read only once the request has ended, after which nothing changes it.
HTTPClient::Response HTTPClient::outcomeOf(const SharedFetch& shared) {
    if (shared.failure) {
        std::rethrow_exception(shared.failure);
    }
    return *shared.response;
}

HTTPClient::Response HTTPClient::fetch(const std::string& url, const GetOptions& options,
                                       std::stop_token stop) {
    const HTTPRequest request = makeRequest(url, options.accept);
    CancellationError::throwIfRequested(stop);
    for (int attempt = 0;; ++attempt) {
        auto outcome = sendOnce(request, options, stop);
        if (auto* response = std::get_if<Response>(&outcome)) {
            return std::move(*response);
        }
        const auto& failure = std::get<Failure>(outcome);
        if (attempt >= maxRetries_ || !isRetried(failure.error)) {
            return savedCopyOrThrow(url, options, failure.error);
        }
        sleep_(retryDelay(failure.requestedDelay, attempt), stop);
        CancellationError::throwIfRequested(stop);
    }
}

std::variant<HTTPClient::Response, HTTPClient::Failure>
HTTPClient::sendOnce(const HTTPRequest& request, const GetOptions& options, std::stop_token stop) {
    HTTPTransport::Reply reply;
    try {
        reply = transport_->send(request, stop);
    } catch (const WeatherError& error) {
        if (error == WeatherError::http(404)) {
            throw;
        }
        return Failure{error, std::nullopt};
    } catch (const CancellationError&) {
        throw;
    } catch (const URLError& error) {
        if (error.code() == URLError::cancelled) {
            throw CancellationError();
        }
        return Failure{map(error), std::nullopt};
    } catch (const std::exception& error) {
        return Failure{WeatherError::decoding(error.what()), std::nullopt};
    }
    const int status = reply.response.statusCode;
    if (status >= 200 && status <= 299) {
        return succeeded(std::move(reply.data), request.url, options);
    }
    if (status == 404) {
        throw WeatherError::http(404);
    }
    return Failure{status == 429 ? WeatherError::rateLimited() : WeatherError::http(status),
                   requestedDelay(reply.response)};
}

HTTPClient::Response HTTPClient::succeeded(std::vector<std::uint8_t> data, const std::string& url,
                                           const GetOptions& options) {
    if (options.validate) {
        options.validate(data);
    }
    SharedBytes body(std::move(data));
    if (options.useCache) {
        cache_->store(body, url, clock_());
        std::lock_guard lock(mutex_);
        if (expiredAt_) {
            storedSinceExpiry_.insert(url);
        }
    }
    return Response{std::move(body), clock_(), std::nullopt};
}

HTTPClient::Response HTTPClient::savedCopyOrThrow(const std::string& url, const GetOptions& options,
                                                  const WeatherError& failure) {
    if (options.allowStaleFallback && options.useCache) {
        if (auto saved = cache_->entry(url)) {
            if (auto usable = usableOrDropped(url, options, std::move(*saved))) {
                return Response{std::move(usable->data), usable->storedAt, failure};
            }
        }
    }
    throw failure;
}

HTTPRequest HTTPClient::makeRequest(const std::string& url, const std::string& accept) const {
    std::lock_guard lock(mutex_);
    return HTTPRequest{
        url, {{"User-Agent", userAgent_}, {"Accept", accept}}, requestTimeoutInterval};
}

bool HTTPClient::isFresh(const ResponseCache::Entry& entry, const std::string& url, Date now,
                         double maxAge) const {
    const bool storedAheadBeforeExpiry =
        expiredAt_ && entry.storedAt > *expiredAt_ && !storedSinceExpiry_.contains(url);
    return entry.storedAt > freshAfter_ && !storedAheadBeforeExpiry &&
           entry.storedAt - now <= allowedClockSkew && now - entry.storedAt < maxAge;
}

WeatherError HTTPClient::map(const URLError& error) {
    switch (error.code()) {
    case URLError::notConnectedToInternet:
    case URLError::networkConnectionLost:
    case URLError::dataNotAllowed:
    case URLError::cannotFindHost:
    case URLError::cannotConnectToHost:
    case URLError::dnsLookupFailed:
    case URLError::internationalRoamingOff:
        return WeatherError::offline();
    case URLError::timedOut:
        return WeatherError::timedOut();
    // Redirect failures are no HTTP statuses and do not pass by themselves.
    case URLError::httpTooManyRedirects:
        return WeatherError::invalidRequest(
            "The weather service redirected the request too many times.");
    case URLError::unsupportedURL:
        return WeatherError::invalidRequest(
            "The weather service redirected the request to an address Velmora doesn't load.");
    default:
        return WeatherError::http(-error.code());
    }
}

void HTTPClient::defaultSleep(double seconds, std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, std::chrono::duration<double>(seconds), [] { return false; });
    CancellationError::throwIfRequested(stop);
}

} // namespace velmora
