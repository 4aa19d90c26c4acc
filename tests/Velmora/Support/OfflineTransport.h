#pragma once

#include "ZodezudArir/Networking/HTTPTransport.h"

#include <atomic>
#include <cstddef>

namespace velmora::test {

// A transport with no network behind it: every send fails as "not connected to the internet",
// so a model under test can never reach a real server.
class OfflineTransport : public HTTPTransport {
public:
    Reply send(const HTTPRequest& request, std::stop_token stop) override;

    std::size_t sendCount() const { return sends_.load(); }

private:
    std::atomic<std::size_t> sends_{0};
};

} // namespace velmora::test
