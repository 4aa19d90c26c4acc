// What the map page costs the GUI thread: a start with many saved places, radar frame steps with
// many regional alerts on the map, and new outlines for thousands of areas. Times are the GUI
// thread's own CPU time; "maxGapMs" is the longest wait between the ticks of a 4 ms timer, which
// is what the user feels as a frozen window.
#include "BenchFolder.h"
#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/Map/MapScreen.h"
#include "Velmora/Map/WeatherMapLayers.h"
#include "Velmora/Map/WeatherMapView.h"
#include "ZodezudArir/Networking/HTTPTransport.h"
#include "ZodezudArir/Networking/URLError.h"
#include "ZodezudArir/Sample/SampleWeatherService.h"
#include "ZodezudArir/Store/JSONFileStore.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmora {
namespace {

constexpr int pageWidth = 1360;
constexpr int pageHeight = 860;
constexpr int radarFrames = 8;

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

class NoNetwork : public HTTPTransport {
public:
    Reply send(const HTTPRequest&, std::stop_token) override { throw URLError(-1009, "offline"); }
};

using bench::Folder;

// The sample scenario's answers, with `count` regional alerts of their own outline spread
// over Western New York once they are released, none before.
class BenchAlerts : public AlertProviding {
public:
    BenchAlerts(std::shared_ptr<const SampleWeatherService> sample, int count, bool released)
        : sample_(std::move(sample)), regional_(makeAlerts(count)), released_(released) {}

    void release() { released_ = true; }

    Fetched<std::vector<WeatherAlert>> activeAlerts(const Coordinate& point,
                                                    std::stop_token stop) const override {
        return sample_->activeAlerts(point, stop);
    }
    Fetched<std::vector<WeatherAlert>> activeAlerts(const std::vector<std::string>&,
                                                    std::stop_token) const override {
        return {released_ ? regional_ : std::vector<WeatherAlert>(), Date::now(), DataSource::nws,
                std::nullopt};
    }
    std::optional<GeoShape> zoneShape(const std::string&, std::stop_token) const override {
        return std::nullopt;
    }

private:
    // An outline of a few dozen points around `centre`, as an alert's own polygon has.
    static std::vector<Coordinate> jaggedRing(Coordinate centre, int seed) {
        constexpr int points = 40;
        std::vector<Coordinate> ring;
        for (int point = 0; point < points; ++point) {
            const double angle = 2 * std::numbers::pi * point / points;
            const double radius = 0.025 * (1 + 0.15 * std::sin(5 * angle + seed));
            ring.push_back({centre.latitude + radius * std::sin(angle),
                            centre.longitude + 1.3 * radius * std::cos(angle)});
        }
        ring.push_back(ring.front());
        return ring;
    }

    static std::vector<WeatherAlert> makeAlerts(int count) {
        static const char* const events[] = {"Lake Effect Snow Warning", "Winter Storm Watch",
                                             "Wind Advisory", "Special Weather Statement"};
        std::vector<WeatherAlert> alerts;
        alerts.reserve(static_cast<std::size_t>(count));
        for (int index = 0; index < count; ++index) {
            WeatherAlert alert;
            alert.id = "urn:oid:bench." + std::to_string(index);
            alert.event = events[index % 4];
            alert.status = "Actual";
            alert.messageType = "Alert";
            alert.severity = index % 3 == 0 ? "Severe" : "Moderate";
            alert.expires = Date::now() + 86400;
            const Coordinate centre{41.82 + 0.002 * (index % 700),
                                    -79.97 + 0.0035 * (index / 7 % 900)};
            alert.geometry = GeoShape{{GeoPolygon{{jaggedRing(centre, index)}}}};
            alerts.push_back(std::move(alert));
        }
        return alerts;
    }

    std::shared_ptr<const SampleWeatherService> sample_;
    std::vector<WeatherAlert> regional_;
    std::atomic<bool> released_;
};

class BenchRadar : public RadarProviding {
public:
    Fetched<RadarTimeline> timeline(std::stop_token) const override {
        RadarTimeline timeline;
        const Date now = Date::now();
        for (int frame = radarFrames; frame-- > 0;) {
            timeline.available.push_back(now - 600.0 * frame);
        }
        timeline.frames = timeline.available;
        return {timeline, now, DataSource::nws, std::nullopt};
    }
    std::vector<std::uint8_t> image(Date time, const MercatorBox&, std::int64_t width,
                                    std::int64_t height, std::stop_token) const override {
        QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        const int shade = static_cast<int>(time.secondsSinceReferenceDate()) / 600 % 200;
        for (int y = 0; y < image.height(); y += 3) {
            for (int x = (y * 7) % 11; x < image.width(); x += 5) {
                image.setPixel(x, y, qRgba(40 + shade / 2, 200 - shade / 2, 60, 190));
            }
        }
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return {data.begin(), data.end()};
    }
    std::optional<std::vector<std::uint8_t>> legend(std::stop_token) const override {
        return std::nullopt;
    }
    std::string attribution() const override { return "Bench radar"; }
    bool isAvailable() const override { return true; }
};

// The application's model on the sample forecasts, `alerts` regional alerts (held back until
// released unless `alertsAtStart`) and a local radar, with `places` saved places, and its map
// page shown offscreen at the size of a large window.
class PageScene {
public:
    PageScene(int places, int alerts, bool alertsAtStart = true)
        : alerts_(std::make_shared<BenchAlerts>(std::make_shared<SampleWeatherService>(Date::now()),
                                                alerts, alertsAtStart)) {
        std::vector<SavedLocation> saved;
        for (int index = 0; index < places; ++index) {
            saved.emplace_back(Uuid::random(), "Place " + std::to_string(index),
                               Coordinate{42.0 + 0.021 * (index % 40), -79.7 + 0.057 * index},
                               Date::now());
        }
        JSONFileStore<std::vector<SavedLocation>>(folder_.path() / "locations.json").save(saved);
        AppModel::Environment environment;
        environment.dataFolder = folder_.path();
        environment.cacheFolder = std::nullopt;
        environment.transport = std::make_shared<NoNetwork>();
        environment.liveServices = [regional = alerts_](std::shared_ptr<HTTPClient>) {
            WeatherServices services = SampleWeatherService::services(Date::now());
            services.alerts = regional;
            // Live services as far as the model knows: it keeps what they deliver.
            services.isSample = false;
            services.radar = std::make_shared<BenchRadar>();
            return services;
        };
        model = std::make_unique<AppModel>(std::move(environment));
        page = std::make_unique<MapScreen>(
            *model, new WeatherMapView(std::shared_ptr<TileLoader>()), &Date::now, true);
        page->resize(pageWidth, pageHeight);
        page->show();
    }

    ~PageScene() {
        page.reset();
        model.reset();
        // Workers still running post into a model that is gone; let them end.
        QApplication::processEvents();
    }

    bool placesLoaded() const {
        for (const SavedLocation& place : model->locations()) {
            if (model->isLoading(place.id) ||
                model->weather(place.id).observation.value() == nullptr) {
                return false;
            }
        }
        return model->regionalAlerts().value() != nullptr && !model->regionalAlerts().isLoading;
    }

    bool radarLoaded() const {
        const RadarController& radar = *model->radar();
        return radar.displayedViewport() && !radar.loading() && radar.images().size() >= 2;
    }

    // Runs the event loop until `done`, timing the longest wait between two ticks of a 4 ms
    // timer; false when that takes longer than a minute.
    template <class Done> bool runUntil(Done done) {
        QElapsedTimer sinceTick;
        sinceTick.start();
        double busySince = threadSeconds();
        QTimer ticks;
        ticks.setInterval(4);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            maxGapMs = std::max(maxGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
            maxBusyMs = std::max(maxBusyMs, (threadSeconds() - busySince) * 1e3);
            sinceTick.restart();
            busySince = threadSeconds();
        });
        ticks.start();
        QElapsedTimer guard;
        guard.start();
        while (!done()) {
            if (guard.elapsed() > 60000) {
                return false;
            }
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        maxGapMs = std::max(maxGapMs, double(sinceTick.nsecsElapsed()) / 1e6);
        maxBusyMs = std::max(maxBusyMs, (threadSeconds() - busySince) * 1e3);
        return true;
    }

    std::shared_ptr<BenchAlerts> alerts_;
    Folder folder_;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<MapScreen> page;
    double maxGapMs = 0;
    // The most CPU time the GUI thread spent between two ticks: the part of a gap that is its
    // own work rather than a machine busy with other processes.
    double maxBusyMs = 0;
};

// From the model's creation until every place's weather has arrived and the page drew it.
void BM_StartWithPlaces(benchmark::State& state) {
    const int places = static_cast<int>(state.range(0));
    double worstGap = 0;
    double worstBusy = 0;
    for (auto _ : state) {
        const double before = threadSeconds();
        PageScene scene(places, 0);
        if (!scene.runUntil([&] { return scene.placesLoaded(); })) {
            state.SkipWithError("the places did not load");
            return;
        }
        QApplication::processEvents();
        state.SetIterationTime(threadSeconds() - before);
        worstGap = std::max(worstGap, scene.maxGapMs);
        worstBusy = std::max(worstBusy, scene.maxBusyMs);
    }
    state.counters["maxGapMs"] = worstGap;
    state.counters["maxBusyMs"] = worstBusy;
}

// One step of the radar loop, and the repaint that shows it, with regional alerts on the map.
void BM_RadarFrameStep(benchmark::State& state) {
    PageScene scene(3, static_cast<int>(state.range(0)));
    if (!scene.runUntil([&] { return scene.placesLoaded() && scene.radarLoaded(); })) {
        state.SkipWithError("the radar did not load");
        return;
    }
    scene.runUntil([&] { return !scene.page->map()->isDrawingInBackground(); });
    RadarController& radar = *scene.model->radar();
    int frame = 0;
    for (auto _ : state) {
        const double before = threadSeconds();
        radar.setFrameIndex(++frame % radarFrames);
        scene.page->map()->repaint();
        state.SetIterationTime(threadSeconds() - before);
    }
}

// The regional alerts arriving on a running page, until their outlines are on the map.
void BM_NewOutlines(benchmark::State& state) {
    const int alerts = static_cast<int>(state.range(0));
    double worstGap = 0;
    double worstBusy = 0;
    for (auto _ : state) {
        PageScene scene(3, alerts, false);
        scene.runUntil([&] { return scene.placesLoaded() && scene.radarLoaded(); });
        scene.runUntil([&] { return !scene.page->map()->isDrawingInBackground(); });
        const double before = threadSeconds();
        scene.maxGapMs = 0;
        scene.maxBusyMs = 0;
        AppModel& model = *scene.model;
        scene.alerts_->release();
        model.refreshRegionalAlerts();
        const auto& outlines = scene.page->map()->layers().alerts();
        scene.runUntil([&] {
            return !model.regionalAlerts().isLoading && !outlines.empty() &&
                   !scene.page->map()->isDrawingInBackground();
        });
        // The paint that shows them.
        int turns = 0;
        scene.runUntil([&] { return ++turns > 3; });
        state.SetIterationTime(threadSeconds() - before);
        worstGap = std::max(worstGap, scene.maxGapMs);
        worstBusy = std::max(worstBusy, scene.maxBusyMs);
    }
    state.counters["maxGapMs"] = worstGap;
    state.counters["maxBusyMs"] = worstBusy;
}

BENCHMARK(BM_StartWithPlaces)
    ->Arg(1)
    ->Arg(10)
    ->Arg(50)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewOutlines)
    ->Arg(500)
    ->Arg(5000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RadarFrameStep)
    ->Arg(0)
    ->Arg(500)
    ->Arg(5000)
    ->Arg(50000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What is loaded once per process (fonts, icons) is loaded before the first timing.
void warmUp() {
    PageScene scene(1, 0);
    scene.runUntil([&] { return scene.placesLoaded(); });
}

} // namespace
} // namespace velmora

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    velmora::warmUp();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
