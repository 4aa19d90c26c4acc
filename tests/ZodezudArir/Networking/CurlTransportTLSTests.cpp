#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Networking/URLError.h"
#include "ZodezudArir/Support/Bytes.h"
#include "ZodezudArir/Support/HTTPLibRaces.h"
#include "ZodezudArir/Support/LocalListening.h"
#include "ZodezudArir/Support/TemporaryFolder.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

// Counts the times a file is opened, by inotify, from the moment it is made. Closes are
// watched as well: inotify folds an event into an unread one just like it, and each load
// of the file closes it before the next opens it.
class OpenCounter {
public:
    explicit OpenCounter(const std::filesystem::path& file)
        : descriptor_(inotify_init1(IN_NONBLOCK)) {
        inotify_add_watch(descriptor_, file.c_str(), IN_OPEN | IN_CLOSE_NOWRITE);
    }
    ~OpenCounter() { ::close(descriptor_); }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    // The opens reported so far; the kernel queues each event before open() returns.
    int opens() {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t length; (length = ::read(descriptor_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t offset = 0; offset < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
                opens_ += (event->mask & IN_OPEN) != 0;
                offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens_;
    }

private:
    int descriptor_;
    int opens_ = 0;
};

// An HTTPS server on 127.0.0.1 with a self-signed certificate made for the test; that
// certificate is the transport's whole CA bundle.
class CurlTransportTLSTests : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string command =
            "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
            " -addext subjectAltName=IP:127.0.0.1 -keyout '" +
            key.string() + "' -out '" + certificate.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0);
        server = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
        ASSERT_TRUE(server->is_valid());
        server->Get("/place", [this](const httplib::Request& request, httplib::Response& reply) {
            holdUntilAllArrive();
            std::lock_guard lock(mutex);
            connections.insert(request.remote_port);
            reply.set_content("place", "text/plain");
        });
        port = test::listenOnLocalPort(*server, listener);
    }

    void TearDown() override {
        if (server) {
            server->stop();
        }
        if (listener.joinable()) {
            listener.join();
        }
    }

    // Holds each request until `together` requests are in at once, so that each has a
    // connection of its own.
    void holdUntilAllArrive() {
        std::unique_lock lock(mutex);
        ++waiting;
        arrived.notify_all();
        // A transport that never opens them all fails the test instead of hanging it.
        arrived.wait_for(lock, std::chrono::minutes(1), [this] { return waiting >= together; });
    }

    std::string placeURL() const { return "https://127.0.0.1:" + std::to_string(port) + "/place"; }

    std::vector<std::string> fetchAtOnce(CurlTransport& transport, int count) {
        std::vector<std::future<HTTPTransport::Reply>> replies;
        for (int i = 0; i < count; ++i) {
            replies.push_back(std::async(std::launch::async, [&] {
                return transport.send(HTTPRequest{placeURL(), {}, 60}, {});
            }));
        }
        std::vector<std::string> bodies;
        for (auto& reply : replies) {
            bodies.push_back(text(reply.get().data));
        }
        return bodies;
    }

    testing::TemporaryFolder folder;
    const std::filesystem::path certificate = folder.path() / "ca.pem";
    const std::filesystem::path key = folder.path() / "key.pem";
    std::unique_ptr<httplib::SSLServer> server;
    std::thread listener;
    int port = 0;

    std::mutex mutex;
    std::condition_variable arrived;
    int waiting = 0;
    int together = 1;
    std::set<int> connections; // the clients' ports
};

TEST_F(CurlTransportTLSTests, TenPlacesReadTheCABundleOnce) {
    // Six connections at once (the most per host), then four more requests on them.
    together = 6;
    OpenCounter bundle(certificate);
    CurlTransport transport(20, 45, CurlTransport::defaultMaxBodyBytes, certificate.string());

    EXPECT_EQ(fetchAtOnce(transport, 10), std::vector<std::string>(10, "place"));
    EXPECT_EQ(connections.size(), 6u);
    EXPECT_EQ(bundle.opens(), 1);
}

TEST_F(CurlTransportTLSTests, RequestsOneAfterAnotherShareOneConnection) {
    CurlTransport transport(20, 45, CurlTransport::defaultMaxBodyBytes, certificate.string());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(text(transport.send(HTTPRequest{placeURL(), {}, 60}, {}).data), "place");
    }
    EXPECT_EQ(connections.size(), 1u);
}

TEST_F(CurlTransportTLSTests, AServerOutsideTheBundleIsRefused) {
    CurlTransport transport(20, 45, CurlTransport::defaultMaxBodyBytes,
                            CurlTransport::systemCABundle());
    try {
        transport.send(HTTPRequest{placeURL(), {}, 60}, {});
        ADD_FAILURE() << "the server was trusted";
    } catch (const URLError& error) {
        EXPECT_EQ(error.code(), URLError::serverCertificateUntrusted);
    }
}

} // namespace
} // namespace velmora
