#pragma once

#include "ZodezudArir/Networking/HTTPTransport.h"

#include <chrono>
#include <cstddef>
#include <curl/curl.h>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace velmora {

// The transport of the application: every request runs on one libcurl multi handle driven by
// a worker thread, which shares connections (at most 6 per host), verifies TLS, follows
// redirects only to http and https, and stops a cancelled transfer at once.
class CurlTransport final : public HTTPTransport {
public:
    // 32 MiB: NWS documents and radar images stay far below it.
    static constexpr std::size_t defaultMaxBodyBytes = 32 * 1024 * 1024;

    // An attempt fails with a time-out after `idleTimeout` seconds without receiving data
    // (or the request's own time-out interval when that is shorter), or after
    // `totalTimeout` seconds in all. A body that decodes to more than `maxBodyBytes` ends its
    // transfer: neither an endless stream nor a small compressed body that inflates without
    // limit can take all memory. Servers are trusted by the certificates of `caBundle`, a
    // file read once for the transport; an empty name leaves libcurl's own choice.
    explicit CurlTransport(double idleTimeout = 20, double totalTimeout = 45,
                           std::size_t maxBodyBytes = defaultMaxBodyBytes,
                           std::string caBundle = systemCABundle());
    ~CurlTransport() override;

    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    // Only http and https URLs are loaded; any other scheme fails with
    // WeatherError::decoding("a non-HTTP response") before anything is sent.
    Reply send(const HTTPRequest& request, std::stop_token stop) override;

    // The CA bundle file libcurl was built to use, when it is on this machine; else empty.
    static std::string systemCABundle();

private:
    struct Transfer;
    enum class TransferEnd { completed, cancelled, idle };

    std::shared_ptr<Transfer> makeTransfer(const HTTPRequest& request) const;
    void requestCancel(Transfer& transfer);
    void run(std::stop_token stop);
    void admitNewAndCancelled();
    void finishCompleted();
    void finishIdle();
    void finish(std::shared_ptr<Transfer> transfer, TransferEnd end, CURLcode result);
    int pollTimeoutMilliseconds() const;

    const std::chrono::steady_clock::duration idleTimeout_;
    const std::chrono::milliseconds totalTimeout_;
    const std::size_t maxBodyBytes_;
    const std::string caBundle_;
    CURLM* const multi_;

    // Guards `incoming_` and each transfer's cancel request and completion.
    std::mutex mutex_;
    std::vector<std::shared_ptr<Transfer>> incoming_;
    // Touched only by the worker thread.
    std::vector<std::shared_ptr<Transfer>> active_;

    std::jthread worker_;
};

} // namespace velmora
