#pragma once

#include "ZodezudArir/Networking/HTTPTransport.h"

#include <functional>
#include <memory>
#include <mutex>

namespace velmora {

// Passes every request on and tells what its outcome says of the network: any response means
// the network carries requests; "not connected" or an unknown host means it does not. Other
// failures (a slow or refusing server) say nothing of the network. Used where the system offers
// no reachability reports.
class ObservedTransport : public HTTPTransport {
public:
    // Where outcomes go; `detach()` ends the reports, after which none is delivered. The callback
    // runs on the sending thread, under the channel's lock, so it must only post.
    class Channel {
    public:
        explicit Channel(std::function<void(bool usable)> deliver) : deliver_(std::move(deliver)) {}
        void report(bool usable);
        void detach();

    private:
        std::mutex mutex_;
        std::function<void(bool usable)> deliver_;
    };

    ObservedTransport(std::shared_ptr<HTTPTransport> inner, std::shared_ptr<Channel> channel);

    Reply send(const HTTPRequest& request, std::stop_token stop) override;

    // Whether a URL-loading failure with this code shows that no network is usable.
    static bool meansOffline(int urlErrorCode);

private:
    std::shared_ptr<HTTPTransport> inner_;
    std::shared_ptr<Channel> channel_;
};

} // namespace velmora
