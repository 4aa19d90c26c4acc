#pragma once

#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Support/FakeClock.h"
#include "ZodezudArir/Support/FakeSleep.h"
#include "ZodezudArir/Support/FakeTransport.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmora {

// A fake transport, a fake clock and an instant sleep, and HTTP clients over them with a
// memory-only cache: the network of the provider tests.
struct FakeNetwork {
    FakeClock clock;
    FakeSleep sleep;
    std::shared_ptr<FakeTransport> transport = std::make_shared<FakeTransport>();

    // A client over `through`, or over the fake transport itself when none is given.
    std::shared_ptr<HTTPClient> makeClient(int maxRetries,
                                           std::shared_ptr<HTTPTransport> through = nullptr) {
        if (!through) {
            through = transport;
        }
        return std::make_shared<HTTPClient>(
            std::move(through), std::make_shared<ResponseCache>(std::nullopt, 100, 1e9),
            "Velmora tests", maxRetries, sleep.function(), clock.function());
    }

    std::vector<std::string> requestedURLs() const {
        std::vector<std::string> urls;
        for (const auto& request : transport->requests()) {
            urls.push_back(request.url);
        }
        return urls;
    }
};

} // namespace velmora
