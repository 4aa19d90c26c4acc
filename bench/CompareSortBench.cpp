#include "Velmora/Pages/LakeEffect/CompareRow.h"
#include "Velmora/Pages/LakeEffect/SortOrder.h"
#include "ZodezudArir/Models/RegionalPlace.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using velmora::CompareRow;
using velmora::Date;
using velmora::GridForecast;
using velmora::RegionalPlace;
using velmora::RegionalWeather;
using velmora::SortOrder;
using velmora::StationObservation;
using velmora::WeatherAlert;

const Date now(727036800);

// Two days of hourly snowfall, heavier the further down the list the place is.
GridForecast snowFor(int rank) {
    GridForecast grid;
    for (int hour = 0; hour < 48; ++hour) {
        grid.snowfallAmount.values.push_back({{now + hour * 3600.0, 3600}, 0.5 * (rank % 7)});
    }
    return grid;
}

// Five saved places and the 20 built-in ones, with repeating values so every key has ties and
// a third of the places carry an alert.
std::vector<CompareRow> regionRows() {
    std::vector<CompareRow> rows;
    int rank = 0;
    const char* events[] = {"Lake Effect Snow Warning", "Winter Weather Advisory",
                            "Tornado Warning"};
    for (const RegionalPlace& place : RegionalPlace::westernNewYork()) {
        RegionalWeather weather;
        StationObservation observation;
        observation.windDirectionDegrees = 250;
        observation.windSpeedKmh = 10.0 * (rank % 4);
        observation.temperatureC = -(rank % 5);
        weather.observation = velmora::Fetched<StationObservation>{
            observation, now, velmora::DataSource::nws, std::nullopt};
        weather.grid = velmora::Fetched<GridForecast>{snowFor(rank), now, velmora::DataSource::nws,
                                                      std::nullopt};
        if (rank % 3 == 0) {
            WeatherAlert alert;
            alert.event = events[rank % 9 / 3];
            weather.alerts.push_back(alert);
        }
        rows.push_back(CompareRow::builtIn(place, &weather, now));
        ++rank;
    }
    for (int saved = 0; saved < 5; ++saved) {
        rows.push_back(rows[saved * 3]);
        rows.back().id = "saved-" + rows.back().id;
    }
    return rows;
}

void sortRows(benchmark::State& state, SortOrder order) {
    const std::vector<CompareRow> built = regionRows();
    for (auto _ : state) {
        std::vector<CompareRow> rows = built;
        order.sort(rows);
        benchmark::DoNotOptimize(rows.data());
    }
}

// The copy every sorting run starts from, to be taken off the figures above.
BENCHMARK_CAPTURE(sortRows, copyOnly, SortOrder{});
BENCHMARK_CAPTURE(sortRows, snow24Descending, SortOrder::initial());
BENCHMARK_CAPTURE(sortRows, alertDescending,
                  SortOrder{{{SortOrder::Key::alertSort, SortOrder::Direction::descending}}});
BENCHMARK_CAPTURE(sortRows, nameThenTemperature,
                  SortOrder{{{SortOrder::Key::name, SortOrder::Direction::ascending},
                             {SortOrder::Key::tempSort, SortOrder::Direction::descending}}});

// Building the rows sums both snow windows of every place.
void buildRows(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(regionRows());
    }
}
BENCHMARK(buildRows);

} // namespace
