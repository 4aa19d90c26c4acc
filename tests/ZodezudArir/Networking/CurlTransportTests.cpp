/*
 * Runs CurlTransport against a real HTTP server inside the test process and checks replies,
 * redirects, time limits, body limits, cancelling and the number of connections. Each route
 * behaves in one particular way, such as stalling halfway, trickling bytes or sending without end,
 * and a test picks the route it needs. Handlers run on the server's threads and share a mutex, a
 * condition variable and two atomic counters with the test. Held handlers must be released before
 * the server is stopped and its thread joined, so the teardown order matters.
 */
#include "ZodezudArir/Models/CancellationError.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Networking/URLError.h"
#include "ZodezudArir/Support/Bytes.h"
#include "ZodezudArir/Support/HTTPLibRaces.h"
#include "ZodezudArir/Support/LocalListening.h"
#include "ZodezudArir/Support/WeatherErrorOf.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

namespace velmora {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t oneMiB = 1024 * 1024;

// 16 MiB of spaces, gzip-compressed to a few kilobytes.
std::string gzipBomb() {
    // Compressed once, on the first call. Initialization of a local static is guarded by the
    // language, so a server thread and the test may both call this.
    static const std::string compressed = [] {
        const std::string inflated(16 * oneMiB, ' ');
        // Zeroed so that zlib finds null allocator fields and uses its default ones.
        z_stream stream{};
        // 15 + 16: a gzip wrapper rather than a zlib one.
        deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
        // The bound is large enough for the whole result, which lets a single deflate call with
        // Z_FINISH complete the stream.
        std::string out(deflateBound(&stream, inflated.size()), '\0');
        // zlib's input pointer is not const by default, hence the cast; the input is only read.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(inflated.data()));
        stream.avail_in = static_cast<uInt>(inflated.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        deflate(&stream, Z_FINISH);
        // Cuts the buffer from the upper bound to the bytes really written; the rest would be
        // zeros after the gzip data.
        out.resize(stream.total_out);
        deflateEnd(&stream);
        return out;
    }();
    return compressed;
}

// A local HTTP server on 127.0.0.1. All routes are set up before it starts listening.
class CurlTransportTests : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get(
            R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
                // The path chooses the status: /status/404 answers 404 with the body "status 404".
                response.status = std::stoi(request.matches[1]);
                response.set_header("X-Velmora-Test", "yes");
                // A 204 reply has no body by definition.
                if (response.status != 204) {
                    response.set_content("status " + std::string(request.matches[1]), "text/plain");
                }
            });
        // Returns three request headers joined by bars. An absent X-Injected leaves nothing after
        // the last bar.
        server.Get("/echo", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("User-Agent") + "|" +
                                     request.get_header_value("Accept") + "|" +
                                     request.get_header_value("X-Injected"),
                                 "text/plain");
        });
        server.Get("/redirect-http", [](const httplib::Request&, httplib::Response& response) {
            // Carries another value than the target's "yes", so a test can tell which reply the
            // headers came from.
            response.set_header("X-Velmora-Test", "redirect");
            response.set_redirect("/status/200");
        });
        server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("file:///etc/hostname");
        });
        server.Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("text/plain",
                                                  [this](std::size_t, httplib::DataSink& sink) {
                                                      // Sends seven bytes first, so the client is in the
                                                      // middle of a body when the silence begins.
                                                      sink.write("partial", 7);
                                                      waitForRelease();
                                                      sink.done();
                                                      return true;
                                                  });
        });
        server.Get("/trickle", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "text/plain", [this](std::size_t, httplib::DataSink& sink) {
                    // Sends a byte about every 50 ms for up to 5 seconds, so the gaps stay short
                    // while the whole transfer takes long. It stops early on release.
                    for (int i = 0; i < 100 && !isReleased(); ++i) {
                        if (!sink.write(".", 1)) {
                            return false;
                        }
                        std::this_thread::sleep_for(50ms);
                    }
                    sink.done();
                    return true;
                });
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& response) {
            const int now = ++active;
            int seen = mostActive.load();
            // Raises the recorded maximum without a lock. A failed exchange reloads seen, so the
            // loop ends once this thread's number is stored or another has stored one at least as
            // high.
            while (now > seen && !mostActive.compare_exchange_weak(seen, now)) {
            }
            // Hold every request until six are open (so a busy machine still reaches the limit),
            // then a little longer, so a seventh connection would be seen.
            const auto deadline = std::chrono::steady_clock::now() + 3s;
            while (mostActive.load() < 6 && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::sleep_for(5ms);
            }
            std::this_thread::sleep_for(150ms);
            // Counted down before the reply goes out. Otherwise a client could reuse the
            // connection for its next request while this one still counted, and the maximum would
            // read too high.
            --active;
            response.set_content("slow", "text/plain");
        });
        server.Get("/endless", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider(
                "application/geo+json", [](std::size_t, httplib::DataSink& sink) {
                    const std::string piece(65536, ' ');
                    // write() returns false once the client has gone, which is the way out of this
                    // loop.
                    while (sink.write(piece.data(), piece.size())) {
                    }
                    return false;
                });
        });
        server.Get("/bomb", [](const httplib::Request&, httplib::Response& response) {
            // The body is already compressed; this header is what makes the client inflate it.
            response.set_header("Content-Encoding", "gzip");
            response.set_content(gzipBomb(), "application/geo+json");
        });
        // Keeps an idle connection from occupying a server thread for long when the test ends.
        server.set_keep_alive_timeout(1);
        port = test::listenOnLocalPort(server, listener);
        ASSERT_GT(port, 0);
        ASSERT_TRUE(server.is_running());
    }

    void TearDown() override {
        // Drops the fixture's transport while the server still runs, before the handlers are let
        // go.
        transport.reset();
        {
            // Set under the mutex, so a handler cannot test the flag, miss the notification and
            // then go to sleep.
            std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        server.stop();
        // The listening thread ends after stop(), so joining earlier would block; destroying it
        // unjoined would end the program.
        listener.join();
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    HTTPRequest request(const std::string& path) const {
        return HTTPRequest{
            url(path), {{"User-Agent", "Velmora/1.0"}, {"Accept", "text/plain"}}, 60};
    }

    // Reports that a handler is stalled, then waits for teardown. Both directions share one
    // condition variable, so each side notifies all and checks its own condition. The 10 second
    // cap frees the handler even if no release comes.
    void waitForRelease() {
        std::unique_lock lock(mutex);
        ++stalled;
        changed.notify_all();
        changed.wait_for(lock, 10s, [this] { return released; });
    }
    bool isReleased() {
        std::lock_guard lock(mutex);
        return released;
    }
    // Returns false if no request has stalled within 10 seconds.
    bool waitForStall() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [this] { return stalled > 0; });
    }

    httplib::Server server;
    int port = 0;
    std::thread listener;
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int stalled = 0;
    // Requests now inside the slow handler; mostActive keeps the highest number seen. Both are
    // atomic because handlers run on several threads.
    std::atomic<int> active = 0;
    std::atomic<int> mostActive = 0;
    // Has the default limits; tests that need others replace it before sending.
    std::shared_ptr<CurlTransport> transport = std::make_shared<CurlTransport>();
};

using CurlTransportConcurrencyTests = CurlTransportTests;

// Gives no value when the call succeeds, so comparing with an expected code then fails. Other
// exception types pass through to the test.
std::optional<int> urlErrorCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const URLError& error) {
        return error.code();
    }
    return std::nullopt;
}

TEST_F(CurlTransportTests, StatusesHeadersAndBodiesComeThrough) {
    // Error statuses arrive as ordinary replies and are not thrown at this level.
    for (const int status : {200, 204, 404, 429, 503}) {
        SCOPED_TRACE(status);
        const auto reply = transport->send(request("/status/" + std::to_string(status)), {});
        EXPECT_EQ(reply.response.statusCode, status);
        // Asked for in lower case although the server sent mixed case: the lookup ignores case.
        EXPECT_EQ(reply.response.value("x-velmora-test"), "yes");
        EXPECT_EQ(text(reply.data), status == 204 ? "" : "status " + std::to_string(status));
    }
}

TEST_F(CurlTransportTests, SendsTheRequestHeaderFields) {
    struct Case {
        const char* userAgent;
        const char* accept;
        const char* received;
    };
    // In the second case the carriage return and the line feed each become a space, which gives
    // the two spaces after "me". The value stays one header, and nothing follows the last bar.
    const Case cases[] = {
        {"Velmora/1.0", "text/plain", "Velmora/1.0|text/plain|"},
        {"me\r\nX-Injected: 1", "text/plain", "me  X-Injected: 1|text/plain|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received);
        const HTTPRequest echo{
            url("/echo"), {{"User-Agent", c.userAgent}, {"Accept", c.accept}}, 60};
        EXPECT_EQ(text(transport->send(echo, {}).data), c.received);
    }
}

TEST_F(CurlTransportTests, FollowsRedirectsOnlyToHTTP) {
    const auto reply = transport->send(request("/redirect-http"), {});
    EXPECT_EQ(reply.response.statusCode, 200);
    EXPECT_EQ(reply.response.value("X-Velmora-Test"), "yes");
    EXPECT_EQ(text(reply.data), "status 200");

    // A redirect to a file is reported as a URLError, unlike a file address given directly, which
    // the next test covers.
    EXPECT_EQ(urlErrorCodeOf([&] { transport->send(request("/redirect-file"), {}); }),
              URLError::unsupportedURL);
}

TEST_F(CurlTransportTests, OtherSchemesAreNeverLoaded) {
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/x"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(weatherErrorOf([&] {
                      transport->send(HTTPRequest{address, {}, 60}, {});
                  }),
                  WeatherError::decoding("a non-HTTP response"));
    }
}

TEST_F(CurlTransportTests, AServerThatStopsSendingTimesOut) {
    // The first argument limits silence and the second the whole transfer. With 0.3 and 10
    // seconds, the silence after "partial" has to be what ends it.
    transport = std::make_shared<CurlTransport>(0.3, 10);
    const auto started = Clock::now();
    EXPECT_EQ(urlErrorCodeOf([&] { transport->send(request("/stall"), {}); }), URLError::timedOut);
    const auto elapsed = Clock::now() - started;
    // The lower bound rules out a failure for some other reason at once; the upper one shows that
    // neither 10 second wait ran out.
    EXPECT_GE(elapsed, 300ms);
    EXPECT_LT(elapsed, 3s);
}

TEST_F(CurlTransportTests, AnAttemptLongerThanTheTotalLimitTimesOut) {
    // The limits are the other way round: 50 ms gaps never reach 5 seconds of silence, so the
    // total of half a second must end a transfer that would take about 5.
    transport = std::make_shared<CurlTransport>(5, 0.5);
    const auto started = Clock::now();
    EXPECT_EQ(urlErrorCodeOf([&] { transport->send(request("/trickle"), {}); }),
              URLError::timedOut);
    EXPECT_LT(Clock::now() - started, 3s);
}

TEST_F(CurlTransportTests, ABodyPastTheLimitEndsTheTransferWithAClearError) {
    transport = std::make_shared<CurlTransport>(20, 45, oneMiB);
    // The compressed body alone would fit, so "/bomb" can fail only if the limit counts inflated
    // bytes.
    ASSERT_LT(gzipBomb().size(), oneMiB);
    for (const char* path : {"/endless", "/bomb"}) {
        SCOPED_TRACE(path);
        const auto error = weatherErrorOf([&] { transport->send(request(path), {}); });
        EXPECT_EQ(error, WeatherError::decoding("a response larger than 1 MiB"));
    }
    // The transport stays usable.
    EXPECT_EQ(text(transport->send(request("/status/200"), {}).data), "status 200");
}

TEST_F(CurlTransportTests, ABodyUpToTheLimitComesThroughWhole) {
    // The limit equals the inflated size exactly, so a body is refused only when it goes past it.
    transport = std::make_shared<CurlTransport>(20, 45, 16 * oneMiB);
    EXPECT_EQ(transport->send(request("/bomb"), {}).data.size(), 16 * oneMiB);
}

TEST_F(CurlTransportTests, AClosedPortIsOffline) {
    // A bound socket that does not listen refuses every connection.
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    // Zeroed, so the port is 0 and bind picks a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Reads back the port that was picked. The socket stays open until the end, so nothing else
    // can take that port and answer.
    ASSERT_EQ(::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string closed = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/x";

    const auto code = urlErrorCodeOf([&] { transport->send(HTTPRequest{closed, {}, 60}, {}); });
    EXPECT_TRUE(code == URLError::cannotConnectToHost || code == URLError::notConnectedToInternet);

    HTTPClient client(transport, std::make_shared<ResponseCache>(std::nullopt, 400, 604800),
                      "Velmora/1.0", 2);
    // The same refused connection, seen through HTTPClient, becomes the weather error for being
    // offline.
    EXPECT_EQ(
        weatherErrorOf([&] { client.get(closed, {.accept = "text/plain", .maxAge = 600}, {}); }),
        WeatherError::offline());
    ::close(socket);
}

TEST_F(CurlTransportConcurrencyTests, CancellingEndsATransferAtOnce) {
    std::stop_source stop;
    auto result = std::async(std::launch::async,
                             [&] { return transport->send(request("/stall"), stop.get_token()); });
    // Cancelling has to wait until the server holds the request; a stop before that would test a
    // transfer that had not begun.
    ASSERT_TRUE(waitForStall());
    const auto cancelled = Clock::now();
    stop.request_stop();

    EXPECT_THROW(result.get(), CancellationError);
    // The handler would stay silent for up to 10 seconds, so a quick end must come from the stop
    // request.
    EXPECT_LT(Clock::now() - cancelled, 500ms);
}

TEST_F(CurlTransportConcurrencyTests, AtMostSixConnectionsPerHost) {
    std::vector<std::future<HTTPTransport::Reply>> replies;
    for (int i = 0; i < 10; ++i) {
        // Each send blocks, so ten tasks are needed to have ten requests open together. Six are
        // let through and the other four wait for a connection.
        replies.push_back(std::async(std::launch::async,
                                     [this] { return transport->send(request("/slow"), {}); }));
    }
    for (auto& reply : replies) {
        EXPECT_EQ(text(reply.get().data), "slow");
    }
    // An exact match also fails when fewer than six run at once, not only when a seventh gets in.
    EXPECT_EQ(mostActive.load(), 6);
}

} // namespace
} // namespace velmora
