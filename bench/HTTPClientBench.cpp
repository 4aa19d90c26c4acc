#include "ZodezudArir/Networking/HTTPClient.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmora {
namespace {

const std::string url = "https://api.weather.gov/gridpoints/BUF/35,47/forecast";
constexpr double week = 604800;

// About the size of a forecast document.
std::vector<std::uint8_t> body() {
    return std::vector<std::uint8_t>(32 * 1024, 'x');
}

// Every answer must come from the cache.
class UnreachableTransport : public HTTPTransport {
public:
    Reply send(const HTTPRequest&, std::stop_token) override {
        throw URLError(URLError::notConnectedToInternet, "no network in benchmarks");
    }
};

// A memory hit as it was before bodies were shared: the stored body copied out under the lock.
// Kept here as the yardstick.
class CopyingMemoryCache {
public:
    struct Entry {
        std::vector<std::uint8_t> data;
        Date storedAt;
    };

    void store(std::vector<std::uint8_t> data, const std::string& key, Date storedAt) {
        std::lock_guard lock(mutex_);
        memory_.insert_or_assign(key, Entry{std::move(data), storedAt});
    }

    std::optional<Entry> entry(const std::string& key) {
        std::lock_guard lock(mutex_);
        const auto found = memory_.find(key);
        return found == memory_.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> memory_;
};

void ResponseCacheMemoryHitCopyingTheBody(benchmark::State& state) {
    CopyingMemoryCache cache;
    cache.store(body(), url, Date::now());
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.entry(url));
    }
}
BENCHMARK(ResponseCacheMemoryHitCopyingTheBody);

void ResponseCacheMemoryHit(benchmark::State& state) {
    ResponseCache cache(std::nullopt, 400, week);
    cache.store(body(), url, Date::now());
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.entry(url));
    }
}
BENCHMARK(ResponseCacheMemoryHit);

void ResponseCacheDiskHit(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "HTTPClientBench.XXXXXX");
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    {
        // Nothing is kept in memory, so every read opens the file.
        ResponseCache cache(folder, 0, week);
        cache.store(body(), url, Date::now());
        for (auto _ : state) {
            benchmark::DoNotOptimize(cache.entry(url));
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(ResponseCacheDiskHit);

// A client whose every GET of `url` is a fresh hit of a forecast-sized body in memory.
struct FreshHit {
    FreshHit() { cache->store(body(), url, Date::now()); }

    HTTPClient::Response get() {
        return client.get(url, {.accept = "application/geo+json", .maxAge = 1500}, {});
    }

    std::shared_ptr<ResponseCache> cache = std::make_shared<ResponseCache>(std::nullopt, 400, week);
    HTTPClient client{std::make_shared<UnreachableTransport>(), cache, "Velmora/1.0 (bench)", 2};
};

// A response as it was before it shared the body: bytes of its own. Kept as the yardstick.
struct CopyingResponse {
    std::vector<std::uint8_t> data;
    Date fetchedAt;
    std::optional<WeatherError> fallbackReason;
};

// The same hit with the copy that the old response made of the cached body for its caller.
void HTTPClientFreshGetCopyingTheBody(benchmark::State& state) {
    FreshHit hit;
    for (auto _ : state) {
        HTTPClient::Response response = hit.get();
        benchmark::DoNotOptimize(
            CopyingResponse{response.data, response.fetchedAt, std::move(response.fallbackReason)});
    }
}
BENCHMARK(HTTPClientFreshGetCopyingTheBody);

void HTTPClientFreshGet(benchmark::State& state) {
    FreshHit hit;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hit.get());
    }
}
BENCHMARK(HTTPClientFreshGet);

} // namespace
} // namespace velmora
