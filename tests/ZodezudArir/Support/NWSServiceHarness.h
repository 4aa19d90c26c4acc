#pragma once

#include "ZodezudArir/Models/WeatherError.h"
#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Providers/NWSService.h"
#include "ZodezudArir/Support/FakeClock.h"
#include "ZodezudArir/Support/FakeSleep.h"
#include "ZodezudArir/Support/FakeTransport.h"

#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Passes every request to a FakeTransport and, once the answer to a chosen URL is in, stops a
// chosen stop source: the calling task is cancelled between two of its requests.
class CancellingTransport : public HTTPTransport {
public:
    explicit CancellingTransport(std::shared_ptr<FakeTransport> fake) : fake_(std::move(fake)) {}

    void cancelWhenAnswered(std::string url, std::stop_source source) {
        std::lock_guard lock(mutex_);
        url_ = std::move(url);
        source_ = std::move(source);
    }

    Reply send(const HTTPRequest& request, std::stop_token stop) override {
        Reply reply = fake_->send(request, std::move(stop));
        std::lock_guard lock(mutex_);
        if (request.url == url_) {
            source_.request_stop();
        }
        return reply;
    }

private:
    const std::shared_ptr<FakeTransport> fake_;
    std::mutex mutex_;
    std::string url_;
    std::stop_source source_{std::nostopstate};
};

// An NWSService over a fake transport, a fake clock and an instant sleep. The client retries
// nothing, so each logged request is one request of the service.
struct NWSServiceHarness {
    FakeClock clock;
    FakeSleep sleep;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();
    std::shared_ptr<CancellingTransport> cancelling =
        std::make_shared<CancellingTransport>(transport);
    std::shared_ptr<HTTPClient> client = std::make_shared<HTTPClient>(
        cancelling, std::make_shared<ResponseCache>(std::nullopt, 100, 1e9), "Velmora tests", 0,
        sleep.function(), clock.function());
    NWSService service{client, clock.function()};

    void serve(const std::string& url, std::string_view body) {
        transport->answer(url, FakeTransport::ok(body));
    }
    void fail(const std::string& url, int statusCode) {
        transport->answer(url, FakeTransport::status(statusCode));
    }

    std::vector<std::string> requestedURLs() const {
        std::vector<std::string> urls;
        for (const auto& request : transport->requests()) {
            urls.push_back(request.url);
        }
        return urls;
    }
};

// Failures show their title and detail rather than their bytes.
inline void PrintTo(const WeatherError& error, std::ostream* out) {
    *out << error.title() << ": " << error.detail();
}

// The WeatherError that `call` throws; none when it returns. Any other exception fails the test.
template <class Call> std::optional<WeatherError> weatherErrorOf(Call&& call) {
    try {
        call();
    } catch (const WeatherError& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "unexpected exception: " << other.what();
    }
    return std::nullopt;
}

} // namespace velmora
