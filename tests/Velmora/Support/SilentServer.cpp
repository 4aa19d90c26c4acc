/*
 * Listens on a loopback port and parks accepted connections in a vector on one background thread,
 * so clients connect but get no answer. The constructor is listening and knows its port before it
 * starts that thread, so a client can connect as soon as it returns. The thread raises the
 * connection count and signals it, which wakes waitForConnection.
 */
#include "Velmora/Support/SilentServer.h"

#include <arpa/inet.h>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora::test {

struct SilentServer::State {
    int listener = -1;
    std::atomic<int> connections{0};
    std::mutex mutex;
    std::condition_variable connected;
    std::jthread acceptor;
};

SilentServer::SilentServer() : state_(std::make_unique<State>()) {
    state_->listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in address is still zero, so bind picks a free one, and getsockname writes the
    // chosen port back.
    if (state_->listener < 0 ||
        ::bind(state_->listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(state_->listener, 128) != 0 ||
        ::getsockname(state_->listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("Couldn't start the silent server");
    }
    port_ = ntohs(address.sin_port);
    state_->acceptor = std::jthread([state = state_.get()](std::stop_token stop) {
        std::vector<int> accepted;
        while (!stop.stop_requested()) {
            pollfd ready{state->listener, POLLIN, 0};
            // The short poll only lets the thread see its stop; nothing waits on it.
            if (::poll(&ready, 1, 20) > 0) {
                if (const int connection = ::accept(state->listener, nullptr, nullptr);
                    connection >= 0) {
                    accepted.push_back(connection);
                    // The count is atomic, yet it is raised under the mutex so that a waiter can't
                    // miss the signal between its check and its sleep.
                    std::lock_guard lock(state->mutex);
                    ++state->connections;
                    state->connected.notify_all();
                }
            }
        }
        for (const int connection : accepted) {
            ::close(connection);
        }
    });
}

SilentServer::~SilentServer() {
    // Assigning an empty jthread requests the stop and joins; the thread polls the listener until
    // then, so the descriptor must be closed after this.
    state_->acceptor = std::jthread();
    ::close(state_->listener);
}

int SilentServer::connectionCount() const {
    return state_->connections.load();
}

bool SilentServer::waitForConnection(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(state_->mutex);
    return state_->connected.wait_for(lock, timeout, [this] { return state_->connections > 0; });
}

} // namespace velmora::test
