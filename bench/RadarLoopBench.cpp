// The memory of the radar loop: the map playing the loop against the radar service for a while,
// its timeline refreshed as often as the application refreshes it. Reports the resident memory
// after the first full pass of the loop and at the end, and their ratio.
//
// Needs a radar service: run it inside the stand-in world (shared/world, `enter.sh`), which
// answers the WMS, with the run's length in seconds in VELMORA_RADAR_LOOP_SECONDS (600 for the
// ten minutes of the loop's budget). Without that variable it runs nothing, so `make bench`
// never plays the loop against the real service.
#include "Velmora/App/RadarController.h"
#include "Velmora/Map/WeatherMapView.h"
#include "Velmora/Work/QtMainQueue.h"
#include "WidgetBench.h"
#include "ZodezudArir/Models/DataKind.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Providers/NCEPRadarService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using namespace velmora;

constexpr int mapWidth = 1360;
constexpr int mapHeight = 860;

// None when the run is not asked for.
std::optional<double> loopSeconds() {
    const char* given = std::getenv("VELMORA_RADAR_LOOP_SECONDS");
    double seconds = 0;
    if (given == nullptr ||
        std::from_chars(given, given + std::char_traits<char>::length(given), seconds).ec !=
            std::errc() ||
        seconds <= 0) {
        return std::nullopt;
    }
    return seconds;
}

double residentMiB() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// The map page's radar as the application wires it: every change of the loop is drawn.
class RadarScene {
public:
    RadarScene()
        : client_(std::make_shared<HTTPClient>(std::make_shared<CurlTransport>(),
                                               std::make_shared<ResponseCache>(std::nullopt, 50, 0),
                                               "Velmora bench", 2)),
          radar_(std::make_shared<NCEPRadarService>(client_),
                 std::make_shared<QtMainQueue>(QApplication::instance())),
          map_(std::shared_ptr<TileLoader>()) {
        map_.resize(mapWidth, mapHeight);
        map_.show();
        frame_ = QImage(map_.size(), QImage::Format_ARGB32_Premultiplied);
        for (auto changed :
             {&RadarController::displayedViewportChanged, &RadarController::imagesChanged,
              &RadarController::frameIndexChanged}) {
            QObject::connect(&radar_, changed, &map_, [this] { draw(); });
        }
        WeatherMapView::Inputs inputs;
        inputs.onViewportChange = [this](const RadarController::Viewport& viewport) {
            radar_.setViewport(viewport);
        };
        map_.setInputs(inputs);
        draw();
        radar_.refreshTimeline();
    }

    RadarController& radar() { return radar_; }

    bool isLoaded() const {
        return !radar_.frames().empty() && !radar_.loading() &&
               radar_.images().size() == radar_.frames().size();
    }

    // Runs the events until `done` holds or `seconds` have passed; false on the time-out. A
    // timer wakes the wait for events at least every 50 ms, so the check never spins.
    template <class Condition> static bool runUntil(Condition done, double seconds) {
        QTimer wake;
        wake.start(50);
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > seconds * 1000) {
                return false;
            }
            QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        return true;
    }

private:
    void draw() {
        WeatherMapView::Inputs inputs = map_.inputs();
        inputs.radarViewport = radar_.displayedViewport();
        inputs.radarImage = radar_.currentImage();
        map_.setInputs(std::move(inputs));
        map_.render(&frame_);
    }

    std::shared_ptr<HTTPClient> client_;
    RadarController radar_;
    WeatherMapView map_;
    QImage frame_;
};

void radarLoopMemory(benchmark::State& state) {
    const auto seconds = loopSeconds();
    if (!seconds) {
        state.SkipWithError("Set VELMORA_RADAR_LOOP_SECONDS and run inside the world");
        return;
    }
    for (auto _ : state) {
        RadarScene scene;
        RadarController& radar = scene.radar();
        // A load that lost frames (a request called off with the one it replaced) gets them at
        // the next refresh, as in the application.
        const auto loadedOrRefreshed = [&scene, &radar] {
            if (!scene.isLoaded() && !radar.loading() && !radar.timeline().isLoading) {
                radar.refreshTimeline();
            }
            return scene.isLoaded();
        };
        if (!RadarScene::runUntil(loadedOrRefreshed, 120)) {
            const std::string loaded = std::to_string(radar.images().size()) + " of " +
                                       std::to_string(radar.frames().size()) + " frames loaded";
            state.SkipWithError(
                ("The radar loop did not load (" + loaded + "): run the bench inside the world")
                    .c_str());
            return;
        }
        // The first full pass: every frame shown once.
        radar.setFrame(0);
        radar.play();
        RadarScene::runUntil(
            [&radar] { return radar.frameIndex() + 1 >= int(radar.frames().size()); }, 120);
        RadarScene::runUntil([&radar] { return radar.frameIndex() == 0; }, 120);
        const double afterFirstPass = residentMiB();

        QElapsedTimer clock;
        clock.start();
        const double refreshSeconds = refreshInterval(DataKind::radar);
        double highest = afterFirstPass;
        int refreshes = 0;
        while (clock.elapsed() < *seconds * 1000) {
            const double nextRefresh = (refreshes + 1) * refreshSeconds * 1000;
            RadarScene::runUntil([&] { return clock.elapsed() >= nextRefresh; },
                                 std::max(0.0, *seconds - clock.elapsed() / 1000.0));
            if (clock.elapsed() < *seconds * 1000) {
                radar.refreshTimeline();
                ++refreshes;
            }
            highest = std::max(highest, residentMiB());
        }
        const double atEnd = residentMiB();
        state.counters["frames"] = static_cast<double>(radar.frames().size());
        state.counters["refreshes"] = refreshes;
        state.counters["seconds"] = *seconds;
        state.counters["rss_first_pass_MiB"] = afterFirstPass;
        state.counters["rss_end_MiB"] = atEnd;
        state.counters["rss_highest_MiB"] = highest;
        state.counters["end_to_first_pass"] = atEnd / afterFirstPass;
        radar.pause();
    }
}
BENCHMARK(radarLoopMemory)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    return velmora::bench::runWidgetBenchmarks(argc, argv);
}
