// What the GUI thread pays for the saves that follow the user's edits: a settings slider moved
// and a journal entry edited, each written at once.
#include "AppBench.h"
#include "Velmora/App/AppModel.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using bench::Folder;

void settingsChange(benchmark::State& state) {
    const Folder folder;
    AppModel model(bench::idleEnvironment(folder));
    int step = 0;
    for (auto _ : state) {
        model.updateSettings([&step](AppSettings& settings) {
            settings.radarOpacity = 0.3 + (++step % 50) / 100.0;
        });
    }
}
BENCHMARK(settingsChange)->Unit(benchmark::kMillisecond);

// Five photo copies an entry, 1,000 in the journal: each save writes all their records.
std::vector<JournalPhoto> photosOf(const StormEntry& entry) {
    std::vector<JournalPhoto> photos;
    for (int index = 0; index < 5; ++index) {
        const Uuid id = Uuid::random();
        photos.push_back({id, id.uuidString() + ".jpg", "Drift by the garage", entry.createdAt});
    }
    return photos;
}

void journalUpdateOf200Entries(benchmark::State& state) {
    const Folder folder;
    AppModel model(bench::idleEnvironment(folder));
    for (int entry = 0; entry < 200; ++entry) {
        StormEntry created = model.newEntry();
        created.notes = std::string(400, 'n');
        created.photos = photosOf(created);
        model.updateEntry(created);
    }
    StormEntry edited = model.journal().front();
    int step = 0;
    for (auto _ : state) {
        edited.notes = "Snow band over the Southtowns, " + std::to_string(++step) + " inches";
        model.updateEntry(edited);
    }
}
BENCHMARK(journalUpdateOf200Entries)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace velmora
