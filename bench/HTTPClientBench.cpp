#include "ZodezudArir/Networking/HTTPClient.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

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

void HTTPClientFreshGet(benchmark::State& state) {
    auto cache = std::make_shared<ResponseCache>(std::nullopt, 400, week);
    cache->store(body(), url, Date::now());
    HTTPClient client(std::make_shared<UnreachableTransport>(), cache, "Velmora/1.0 (bench)", 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            client.get(url, {.accept = "application/geo+json", .maxAge = 1500}, {}));
    }
}
BENCHMARK(HTTPClientFreshGet);

} // namespace
} // namespace velmora
