/*
 * Forwards requests to the inner transport and turns their outcomes into reports on a channel that
 * can be cut off from another thread.
 */
#include "Velmora/App/ObservedTransport.h"

#include "ZodezudArir/Networking/URLError.h"

namespace velmora {

void ObservedTransport::Channel::report(bool usable) {
    const std::lock_guard lock(mutex_);
    if (deliver_) {
        deliver_(usable);
    }
}

void ObservedTransport::Channel::detach() {
    const std::lock_guard lock(mutex_);
    // Taking the lock waits out a delivery in progress, so what the callback captured may be
    // destroyed once this returns.
    deliver_ = nullptr;
}

ObservedTransport::ObservedTransport(std::shared_ptr<HTTPTransport> inner,
                                     std::shared_ptr<Channel> channel)
    : inner_(std::move(inner)), channel_(std::move(channel)) {}

HTTPTransport::Reply ObservedTransport::send(const HTTPRequest& request, std::stop_token stop) {
    try {
        Reply reply = inner_->send(request, stop);
        channel_->report(true);
        return reply;
    } catch (const URLError& error) {
        if (meansOffline(error.code())) {
            channel_->report(false);
        }
        // Rethrown as it came, so the caller handles the same error as without the observer.
        throw;
    }
}

bool ObservedTransport::meansOffline(int urlErrorCode) {
    return urlErrorCode == URLError::notConnectedToInternet ||
           urlErrorCode == URLError::cannotFindHost || urlErrorCode == URLError::dnsLookupFailed;
}

} // namespace velmora
