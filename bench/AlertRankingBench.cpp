/*
 * Times rankings of the active alerts in a generated list, comparing a local version that copies
 * alerts with the calls of AlertRanking. The list is built once before each timing loop and only
 * read inside it, so building it is not measured. DoNotOptimize keeps the otherwise unused
 * rankings from being dropped.
 */
#include "ZodezudArir/Analysis/AlertRanking.h"
#include "ZodezudArir/Models/UnicodeText.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using velmora::AlertRanking;
using velmora::Date;
using velmora::WeatherAlert;

constexpr Date now(788000000);

// A national-sized collection: alerts of many events with real-sized texts, a tenth of them
// updating an earlier one.
std::vector<WeatherAlert> collection(int count) {
    static const char* const events[] = {
        "Lake Effect Snow Warning",  "Winter Storm Watch", "Wind Advisory",
        "Special Weather Statement", "Flood Warning",      "Small Craft Advisory"};
    static const char* const severities[] = {"Severe", "Moderate", "Minor", "Unknown"};
    std::vector<WeatherAlert> alerts;
    alerts.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) {
        WeatherAlert alert;
        // Adding 1000000 keeps the number seven digits wide for the sizes used here, so comparing
        // ids as text gives the same order as comparing indexes.
        alert.id = "urn:oid:2.49.0.1.840.0." + std::to_string(1000000 + index) + ".001.1";
        alert.event = events[index % 6];
        alert.severity = severities[index % 4];
        alert.status = "Actual";
        alert.messageType = index % 10 == 0 ? "Update" : "Alert";
        // Onsets fall 0 to 6 hours before now (36 * 600 s = 21600 s) and ends 1 to 11 hours after
        // it, so now lies in every alert's interval.
        alert.onset = now - 600.0 * (index % 37);
        alert.ends = now + 3600.0 * (1 + index % 11);
        alert.description = std::string(1500, 'x');
        alert.areaDescription = "Northern Erie; Southern Erie; Wyoming; Chautauqua";
        alert.affectedZones = {"https://api.weather.gov/zones/forecast/NYZ010",
                               "https://api.weather.gov/zones/forecast/NYZ085"};
        // Index 0 is an Update with nothing earlier to name. Index 10 references alert 9 and index
        // 20 alert 19, so with 500 alerts 49 are superseded.
        if (index % 10 == 0 && index > 0) {
            alert.references.push_back(alerts[static_cast<std::size_t>(index - 1)].id);
        }
        alerts.push_back(std::move(alert));
    }
    return alerts;
}

// The ranking as it was: canonical ids copied, every kept alert copied before sorting the
// copies, and the top alert taken from a full sorted copy. Kept as the yardstick.
std::vector<WeatherAlert> copyingActiveSorted(const std::vector<WeatherAlert>& alerts, Date date) {
    // Gathered in a pass of its own because an alert may come before the one that references it,
    // as alert 9 does before alert 10.
    std::unordered_set<std::string> superseded;
    for (const auto& alert : alerts) {
        for (const auto& reference : alert.references) {
            superseded.insert(velmora::UnicodeText::canonical(reference));
        }
    }
    struct Ranked {
        WeatherAlert alert;
        std::string id;
        int priority;
    };
    std::vector<Ranked> kept;
    std::unordered_set<std::string> keptIDs;
    for (const auto& alert : alerts) {
        std::string id = velmora::UnicodeText::canonical(alert.id);
        // The insert comes last, so an inactive or superseded alert does not claim its id; among
        // the remaining duplicates the first in the list is kept.
        if (!alert.isActive(date) || superseded.contains(id) || !keptIDs.insert(id).second) {
            continue;
        }
        kept.push_back({alert, std::move(id), alert.hazard().priority});
    }
    // Lower priority values come first. Kept ids are unique, so the tie-break leaves no two
    // elements equal and the unstable std::sort still gives one fixed order.
    std::sort(kept.begin(), kept.end(), [](const Ranked& a, const Ranked& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.id < b.id;
    });
    std::vector<WeatherAlert> sorted;
    for (auto& ranked : kept) {
        sorted.push_back(std::move(ranked.alert));
    }
    return sorted;
}

void BM_RankingByCopies(benchmark::State& state) {
    const auto alerts = collection(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(copyingActiveSorted(alerts, now));
    }
    // Counts input alerts rather than kept ones: 100 iterations over 5000 alerts report 500000
    // items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RankedActive(benchmark::State& state) {
    const auto alerts = collection(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(AlertRanking::rankedActive(alerts, now));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// How the views read the ranking before they took pointers: every alert in force copied, to
// read an id, an event, the zones or a count. Set against BM_RankedActive for a place's own list
// (a handful) and for the regional one.
void BM_ActiveSortedCopies(benchmark::State& state) {
    const auto alerts = collection(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(AlertRanking::activeSorted(alerts, now));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TopByCopies(benchmark::State& state) {
    const auto alerts = collection(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // front() needs at least one kept alert; the temporary vector it refers into lives until
        // this statement ends.
        benchmark::DoNotOptimize(copyingActiveSorted(alerts, now).front());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Top(benchmark::State& state) {
    const auto alerts = collection(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(AlertRanking::top(alerts, now));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_RankingByCopies)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK(BM_RankedActive)->Arg(5)->Arg(500)->Arg(5000)->Arg(50000);
BENCHMARK(BM_ActiveSortedCopies)->Arg(5)->Arg(500)->Arg(5000);
BENCHMARK(BM_TopByCopies)->Arg(5000);
BENCHMARK(BM_Top)->Arg(5000);
