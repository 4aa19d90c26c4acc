#pragma once

#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Providers/NWSService.h"
#include "ZodezudArir/Support/FakeNetwork.h"
#include "ZodezudArir/Support/FakeTransport.h"
#include "ZodezudArir/Support/WeatherErrorOf.h"

#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <string_view>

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
struct NWSServiceHarness : FakeNetwork {
    std::shared_ptr<CancellingTransport> cancelling =
        std::make_shared<CancellingTransport>(transport);
    std::shared_ptr<HTTPClient> client = makeClient(0, cancelling);
    NWSService service{client, clock.function()};

    void serve(const std::string& url, std::string_view body) {
        transport->answer(url, FakeTransport::ok(body));
    }
    void fail(const std::string& url, int statusCode) {
        transport->answer(url, FakeTransport::status(statusCode));
    }
};

} // namespace velmora
