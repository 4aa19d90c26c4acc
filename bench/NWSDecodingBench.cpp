/*
 * Times the NWS decoders on recorded API documents, with a bare JSON parse of the same bytes
 * beside each as a yardstick. Every benchmark hands a document path and a callable to `measure`,
 * which loads the file once and then runs the callable on that same string in each iteration. A
 * document that can't be read ends its own benchmark with an error, and the others still run.
 */
#include "ZodezudArir/Providers/NWSDecoding.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using namespace velmora;

// The 1.74 MB national capture, whose times were rewritten as relative texts, and the same
// alerts with real ISO 8601 times, so the date reading is measured as well.
constexpr const char* nationalAlerts =
    "nws-api/wxgov_alerts_active_2025-12-15_national_529_RELDATES.json";
constexpr const char* nationalAlertsWithTimes =
    "derived/wxgov_alerts_active_national_529_anchored-2025-12-15T21-53Z.json";
constexpr const char* rawGrid = "nws-api/wxgov_gridpoints_FWD_89,104_raw_2025.json";
// A point's text forecast, hourly forecast and grid data with real times.
constexpr const char* forecastWithTimes =
    "derived/wxgov_gridpoints_ALY_71,67_forecast_anchored-2026-07-17T20-44Z.json";
constexpr const char* hourlyWithTimes =
    "derived/wxgov_gridpoints_ALY_71,67_forecast_hourly_anchored-2026-07-17T20-44Z.json";
constexpr const char* rawGridWithTimes =
    "derived/wxgov_gridpoints_ALY_71,67_raw_anchored-2026-07-17T20-44Z.json";

// The recorded document's bytes; empty when the fixtures folder is not on this machine.
std::string recorded(const char* relativePath) {
    // Binary mode keeps the bytes as stored, so the size counted later is the size of the file.
    std::ifstream file(std::filesystem::path(VELMORA_FIXTURES) / relativePath, std::ios::binary);
    // A file that did not open gives an iterator already at its end, so the result is an empty
    // string and nothing is thrown.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Runs `work` on the document's bytes and reports the bytes read per second.
template <class Work> void measure(benchmark::State& state, const char* relativePath, Work&& work) {
    // Read before the loop, so disk time stays out of the measurement.
    const auto body = recorded(relativePath);
    if (body.empty()) {
        state.SkipWithError("recorded document not found");
        return;
    }
    for (auto _ : state) {
        // The result is a temporary that dies at the end of this statement, so freeing it is part
        // of the measured time.
        benchmark::DoNotOptimize(work(body));
    }
    // The library wants the total over all iterations: 400 iterations of a 1,740,000-byte document
    // give 696,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(body.size()));
}

// Builds the whole tree and returns it. Malformed JSON throws, and nothing here catches it.
nlohmann::json parseOnly(const std::string& body) {
    return nlohmann::json::parse(body);
}

void BM_ParseNationalAlerts(benchmark::State& state) {
    measure(state, nationalAlerts, parseOnly);
}
void BM_DecodeNationalAlerts(benchmark::State& state) {
    measure(state, nationalAlerts,
            [](const std::string& body) { return NWSDecoding::alerts(body); });
}
void BM_ParseNationalAlertsWithTimes(benchmark::State& state) {
    measure(state, nationalAlertsWithTimes, parseOnly);
}
void BM_DecodeNationalAlertsWithTimes(benchmark::State& state) {
    measure(state, nationalAlertsWithTimes,
            [](const std::string& body) { return NWSDecoding::alerts(body); });
}
void BM_ParseRawGrid(benchmark::State& state) {
    measure(state, rawGrid, parseOnly);
}
void BM_DecodeRawGrid(benchmark::State& state) {
    measure(state, rawGrid,
            [](const std::string& body) { return NWSDecoding::gridForecast(body); });
}

void BM_ParseForecast(benchmark::State& state) {
    measure(state, forecastWithTimes, parseOnly);
}
void BM_DecodeForecast(benchmark::State& state) {
    measure(state, forecastWithTimes,
            [](const std::string& body) { return NWSDecoding::forecast(body); });
}
void BM_ParseHourlyForecast(benchmark::State& state) {
    measure(state, hourlyWithTimes, parseOnly);
}
void BM_DecodeHourlyForecast(benchmark::State& state) {
    // The hourly document goes through the same `forecast` decoder as the text forecast.
    measure(state, hourlyWithTimes,
            [](const std::string& body) { return NWSDecoding::forecast(body); });
}
void BM_ParseRawGridWithTimes(benchmark::State& state) {
    measure(state, rawGridWithTimes, parseOnly);
}
void BM_DecodeRawGridWithTimes(benchmark::State& state) {
    measure(state, rawGridWithTimes,
            [](const std::string& body) { return NWSDecoding::gridForecast(body); });
}

// Each parse is registered just before its decode, so the two stand next to each other in the
// report.
BENCHMARK(BM_ParseNationalAlerts);
BENCHMARK(BM_DecodeNationalAlerts);
BENCHMARK(BM_ParseNationalAlertsWithTimes);
BENCHMARK(BM_DecodeNationalAlertsWithTimes);
BENCHMARK(BM_ParseRawGrid);
BENCHMARK(BM_DecodeRawGrid);
BENCHMARK(BM_ParseForecast);
BENCHMARK(BM_DecodeForecast);
BENCHMARK(BM_ParseHourlyForecast);
BENCHMARK(BM_DecodeHourlyForecast);
BENCHMARK(BM_ParseRawGridWithTimes);
BENCHMARK(BM_DecodeRawGridWithTimes);

} // namespace
