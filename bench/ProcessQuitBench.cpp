// How long the application process takes to end after it is told to quit, on its first loads:
// with every request hanging on a silent proxy (workers blocked on transfers), and offline (every
// connection refused). Each iteration starts the application, waits until it is up (its first
// request reached the proxy, or its quit handler is in place), lets its loads run, then measures
// from SIGTERM to the end of the process.

#include <arpa/inet.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Accepts every connection on 127.0.0.1 and never answers, or (when `listening` is false) only
// holds a free port on which nothing listens.
class Proxy {
public:
    explicit Proxy(bool listening) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("no port for the proxy");
        }
        port_ = ntohs(address.sin_port);
        if (!listening) {
            return;
        }
        ::listen(listener_, 128);
        acceptor_ = std::jthread([this](std::stop_token stop) {
            std::vector<int> accepted;
            while (!stop.stop_requested()) {
                pollfd ready{listener_, POLLIN, 0};
                if (::poll(&ready, 1, 5) > 0) {
                    if (const int connection = ::accept(listener_, nullptr, nullptr);
                        connection >= 0) {
                        accepted.push_back(connection);
                        ++connections_;
                    }
                }
            }
            for (const int connection : accepted) {
                ::close(connection);
            }
        });
    }
    ~Proxy() {
        acceptor_ = std::jthread();
        ::close(listener_);
    }

    int port() const { return port_; }
    int connections() const { return connections_.load(); }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::jthread acceptor_;
};

void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A home with three saved places and onboarding done, so the first pass loads at once.
fs::path makeHome() {
    const fs::path home =
        fs::temp_directory_path() / ("velmora-quit-" + std::to_string(::getpid()));
    fs::remove_all(home);
    const fs::path data = home / "data" / "Velmora";
    writeFile(data / "settings.json", R"({"hasCompletedOnboarding": true})");
    writeFile(data / "locations.json",
              R"([{"id":"5C1C1A50-0000-4000-8000-000000000001","name":"Buffalo",)"
              R"("coordinate":{"latitude":42.8864,"longitude":-78.8784},"addedAt":788000000},)"
              R"({"id":"5C1C1A50-0000-4000-8000-000000000002","name":"Erie",)"
              R"("coordinate":{"latitude":42.1292,"longitude":-80.0851},"addedAt":788000000},)"
              R"({"id":"5C1C1A50-0000-4000-8000-000000000003","name":"Watertown",)"
              R"("coordinate":{"latitude":43.9748,"longitude":-75.9108},"addedAt":788000000}])");
    return home;
}

pid_t startApplication(const fs::path& home, int proxyPort) {
    const std::string proxy = "http://127.0.0.1:" + std::to_string(proxyPort);
    std::vector<std::string> variables = {"QT_QPA_PLATFORM=offscreen",
                                          "HOME=" + home.string(),
                                          "XDG_DATA_HOME=" + (home / "data").string(),
                                          "XDG_CACHE_HOME=" + (home / "cache").string(),
                                          "XDG_RUNTIME_DIR=" + home.string(),
                                          "http_proxy=" + proxy,
                                          "https_proxy=" + proxy,
                                          "all_proxy=" + proxy};
    if (const char* path = std::getenv("PATH")) {
        variables.push_back(std::string("PATH=") + path);
    }
    std::vector<char*> environment;
    for (auto& variable : variables) {
        environment.push_back(variable.data());
    }
    environment.push_back(nullptr);
    std::string binary = VELMORA_APP_BINARY;
    char* arguments[] = {binary.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, arguments, environment.data()) != 0) {
        throw std::runtime_error("the application did not start");
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Whether the process catches SIGTERM yet, as the kernel reports it.
bool catchesTerminate(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("SigCgt:")) {
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
        }
    }
    return false;
}

template <class Ready> void waitUntil(Ready ready) {
    const auto giveUp = Clock::now() + std::chrono::seconds(60);
    while (!ready()) {
        if (Clock::now() > giveUp) {
            throw std::runtime_error("the application did not come up");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void quitAfterStart(benchmark::State& state, bool requestsHang) {
    const fs::path home = makeHome();
    for (auto _ : state) {
        Proxy proxy(requestsHang);
        const pid_t pid = startApplication(home, proxy.port());
        waitUntil([&] { return catchesTerminate(pid); });
        if (requestsHang) {
            waitUntil([&] { return proxy.connections() > 0; });
        }
        // The first loads run into the proxy for a while: workers and transfers are under way.
        std::this_thread::sleep_for(std::chrono::milliseconds(state.range(0)));
        const auto quit = Clock::now();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - quit).count());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the application did not end cleanly");
            break;
        }
    }
    fs::remove_all(home);
}

void BM_QuitWhileRequestsHang(benchmark::State& state) {
    quitAfterStart(state, true);
}

void BM_QuitOffline(benchmark::State& state) {
    quitAfterStart(state, false);
}

} // namespace

// The argument is how long the loads run before the quit, in milliseconds.
BENCHMARK(BM_QuitWhileRequestsHang)
    ->Arg(200)
    ->Arg(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK(BM_QuitOffline)
    ->Arg(200)
    ->Arg(1500)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
