#pragma once

#include "Velmora/App/AppModel.h"
#include "Velmora/Support/FakeProviders.h"
#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Support/OfflineTransport.h"
#include "Velmora/Support/Settling.h"
#include "ZodezudArir/Store/JSONFileStore.h"
#include "ZodezudArir/Store/StoreFiles.h"
#include "ZodezudArir/Support/FakeClock.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace velmora::test {

// An AppModel on fakes: a fresh temporary data folder (and cache folder inside it), a manual
// main queue, a fake wall clock, fake live and sample services whose answers the test releases,
// a reachability source the test drives and a transport that never reaches a network.
// The model's workers run on a pool of the harness, so a test knows when the work it started is
// done. Destroying the harness destroys the model, ends every waiting fake call and joins the
// workers before the folder is removed.
class AppModelHarness {
public:
    AppModelHarness();
    ~AppModelHarness();

    AppModelHarness(const AppModelHarness&) = delete;
    AppModelHarness& operator=(const AppModelHarness&) = delete;

    // Data files written before the model starts.
    void writeDataFile(const std::filesystem::path& relative, std::string_view contents) const;
    void saveLocations(const std::vector<SavedLocation>& locations) const;
    void saveSettings(const AppSettings& settings) const;

    // Creates the model; its first refresh pass waits in the queue.
    AppModel& startModel();
    // Saves `locations`, creates the model and runs its first refresh pass; what that pass asked
    // for waits.
    AppModel& startSettled(const std::vector<SavedLocation>& locations = {});
    AppModel& model() { return *model_; }
    void destroyModel();

    // Runs what the workers post until every task has ended or waits in a fake call for the test,
    // every save has been written, and nothing is left to run on the main queue. False (and a test
    // failure) when that does not happen within a generous bound.
    bool settle();
    // Moves the wall clock and the steady clock on together, second by second, running the
    // refresh passes that fall due on the way.
    void passTime(double seconds);

    const std::filesystem::path& dataFolder() const { return folder_; }
    std::filesystem::path cacheFolder() const { return folder_ / "Cache"; }

    FakeClock clock;
    std::shared_ptr<ManualQueue> queue = std::make_shared<ManualQueue>();
    // Wide enough that no test's held calls leave a task waiting for a thread.
    std::shared_ptr<WorkerPool> workers = std::make_shared<WorkerPool>(128);
    // The model's one saving thread.
    std::shared_ptr<WorkerPool> saves = std::make_shared<WorkerPool>(1);
    FakeServices live{false};
    FakeServices sample{true};
    std::shared_ptr<OfflineTransport> transport = std::make_shared<OfflineTransport>();
    // The client the model handed to its live services; set by startModel().
    std::shared_ptr<HTTPClient> client;
    // Emit pathChanged on it to report reachability (the model owns it); set by startModel().
    ReachabilitySource* reachability = nullptr;
    // The times the sample services were made for, in order.
    std::vector<Date> sampleTimes;

private:
    std::filesystem::path folder_;
    std::unique_ptr<AppModel> model_;
};

// A saved place with a fresh id.
SavedLocation savedPlace(const std::string& name, Coordinate coordinate,
                         Date addedAt = Date(750000000));

// Defined here rather than in a source file of its own: every Support source is linked into
// every test program, and only the programs that use the harness should need the model.
namespace harness {

inline std::filesystem::path makeTemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "velmora-model-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Couldn't create a temporary folder");
    }
    return pattern;
}

} // namespace harness

inline AppModelHarness::AppModelHarness() : folder_(harness::makeTemporaryFolder()) {}

inline AppModelHarness::~AppModelHarness() {
    destroyModel();
    live.close();
    sample.close();
    workers->shutdown();
    queue->drain();
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

inline void AppModelHarness::writeDataFile(const std::filesystem::path& relative,
                                           std::string_view contents) const {
    StoreFiles::createFolders((folder_ / relative).parent_path());
    StoreFiles::writeAtomically(folder_ / relative, contents);
}

inline void AppModelHarness::saveLocations(const std::vector<SavedLocation>& locations) const {
    JSONFileStore<std::vector<SavedLocation>>(folder_ / "locations.json").save(locations);
}

inline void AppModelHarness::saveSettings(const AppSettings& settings) const {
    JSONFileStore<AppSettings>(folder_ / "settings.json").save(settings);
}

inline AppModel& AppModelHarness::startModel() {
    auto source = std::make_unique<ReachabilitySource>();
    reachability = source.get();
    AppModel::Environment environment{
        .clock = clock.function(),
        .queue = queue,
        .dataFolder = folder_,
        .cacheFolder = cacheFolder(),
        .transport = transport,
        .liveServices =
            [this](std::shared_ptr<HTTPClient> given) {
                client = std::move(given);
                return live.services();
            },
        .sampleServices =
            [this](Date now) {
                sampleTimes.push_back(now);
                return sample.services();
            },
        .reachability = std::move(source),
        .workers = workers,
        .saves = saves,
    };
    model_ = std::make_unique<AppModel>(std::move(environment));
    return *model_;
}

inline AppModel& AppModelHarness::startSettled(const std::vector<SavedLocation>& locations) {
    saveLocations(locations);
    AppModel& started = startModel();
    settle();
    return started;
}

// The saves post only their failures, so once they are done with nothing posted, all is at rest.
inline bool AppModelHarness::settle() {
    for (;;) {
        if (!settleWork(*queue, *workers,
                        [this] { return live.stuckCount() + sample.stuckCount(); })) {
            return false;
        }
        if (!saves->waitUntilIdle(std::chrono::seconds(60))) {
            ADD_FAILURE() << "The saves did not end";
            return false;
        }
        if (queue->pendingCount() == 0) {
            return true;
        }
    }
}

inline void AppModelHarness::destroyModel() {
    model_.reset();
    reachability = nullptr;
}

inline void AppModelHarness::passTime(double seconds) {
    while (seconds > 0) {
        const double step = std::min(seconds, 1.0);
        clock.advance(step);
        queue->advance(step);
        seconds -= step;
    }
}

inline SavedLocation savedPlace(const std::string& name, Coordinate coordinate, Date addedAt) {
    return SavedLocation(Uuid::random(), name, coordinate, addedAt);
}

} // namespace velmora::test
