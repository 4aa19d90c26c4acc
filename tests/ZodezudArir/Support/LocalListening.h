#pragma once

#include <chrono>
#include <httplib.h>
#include <thread>

namespace velmora::test {

// Binds `server` to a free port of 127.0.0.1, has `listener` run it and returns the port once the
// server listens: stop() does nothing to a server that has not begun to, and its thread would
// then never end.
inline int listenOnLocalPort(httplib::Server& server, std::thread& listener) {
    const int port = server.bind_to_any_port("127.0.0.1");
    listener = std::thread([&server] { server.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server.is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return port;
}

} // namespace velmora::test
