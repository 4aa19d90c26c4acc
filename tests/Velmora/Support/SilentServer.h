#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace velmora::test {

// A TCP server on 127.0.0.1 that accepts every connection and never sends a byte, as a proxy that
// has gone silent. Its thread accepts until the server goes, then closes every connection.
class SilentServer {
public:
    SilentServer();
    ~SilentServer();

    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::uint16_t port() const { return port_; }
    int connectionCount() const;
    // Waits until a connection has come in, or `timeout` passes; false on time-out.
    bool waitForConnection(std::chrono::milliseconds timeout) const;

private:
    struct State;

    std::unique_ptr<State> state_;
    std::uint16_t port_ = 0;
};

} // namespace velmora::test
