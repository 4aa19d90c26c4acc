// What the GUI thread pays to open the storm-journal page, from building it to its first paint,
// for a small journal and for one of 1,000 entries.
#include "AppBench.h"
#include "Velmora/App/AppModel.h"
#include "Velmora/Pages/Journal/JournalView.h"
#include "WidgetBench.h"
#include "ZodezudArir/Store/JournalStore.h"

#include <QPixmap>
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using bench::Folder;

// Entries a season of storms apart, each with a place, two measurements and two photos.
std::vector<StormEntry> journalOf(int count) {
    std::vector<StormEntry> entries;
    for (int index = 0; index < count; ++index) {
        StormEntry entry;
        entry.id = Uuid::random();
        entry.title = "Lake-effect band " + std::to_string(index);
        entry.startedAt = Date(780000000.0 - 86400.0 * index);
        entry.placeName = index % 3 == 0 ? "Orchard Park" : "Colden";
        entry.measurements = {SnowMeasurement{120.0 + index % 40, entry.startedAt, ""},
                              SnowMeasurement{254, entry.startedAt, "Deck"}};
        for (int photo = 0; photo < 2; ++photo) {
            const Uuid id = Uuid::random();
            entry.photos.push_back({id, id.uuidString() + ".jpeg", "", entry.startedAt});
        }
        entry.notes = "Thundersnow at the height of the band.";
        entry.createdAt = entry.startedAt;
        entry.updatedAt = entry.startedAt;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Builds the page, lays it out at a window's size and paints it once.
void openJournalPage(benchmark::State& state) {
    const Folder folder;
    JournalStore(folder.path() / "Journal").save(journalOf(static_cast<int>(state.range(0))));
    AppModel model(bench::idleEnvironment(folder));
    for (auto _ : state) {
        model.setSelectedEntryID(std::nullopt);
        JournalView view(model);
        view.resize(1100, 760);
        const QPixmap painted = view.grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
}
BENCHMARK(openJournalPage)->Arg(10)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    return velmora::bench::runWidgetBenchmarks(argc, argv);
}
