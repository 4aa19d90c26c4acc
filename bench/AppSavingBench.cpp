// What the GUI thread pays for the saves that follow the user's edits: a settings slider moved
// and a journal entry edited, each written at once.
#include "BenchFolder.h"
#include "Velmora/App/AppModel.h"
#include "Velmora/Work/MainQueue.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Posted work is kept and never run: no load starts while the bench runs.
class IdleQueue : public MainQueue {
public:
    void post(std::function<void()>) override {}
    std::shared_ptr<PendingCall> postAfter(double, std::function<void()>) override {
        return std::make_shared<PendingCall>();
    }
    double steadySeconds() const override { return 0; }
};

using bench::Folder;

AppModel::Environment environment(const Folder& folder) {
    AppModel::Environment environment;
    environment.queue = std::make_shared<IdleQueue>();
    environment.dataFolder = folder.path();
    environment.cacheFolder = std::nullopt;
    return environment;
}

void settingsChange(benchmark::State& state) {
    const Folder folder;
    AppModel model(environment(folder));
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
    AppModel model(environment(folder));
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
