#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/TileLoader.h"
#include "Velmora/Map/WeatherMapPainter.h"
#include "Velmora/Map/WeatherMapView.h"
#include "ZodezudArir/Networking/HTTPTransport.h"
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Networking/URLError.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

namespace {

using namespace velmora;

constexpr int mapWidth = 1360;
constexpr int mapHeight = 860;

// Every tile comes from the cache, so nothing is sent.
class NoNetwork : public HTTPTransport {
public:
    Reply send(const HTTPRequest&, std::stop_token) override { throw URLError(-1009, "offline"); }
};

std::vector<std::uint8_t> tilePNG(int seed) {
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(qRgb(220, 225 - seed % 20, 210));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(250, 250, 250), 3));
    for (int i = 0; i < 12; ++i) {
        painter.drawLine(0, 20 * i + seed % 17, 256, 256 - 21 * i);
    }
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {data.begin(), data.end()};
}

// A jagged outline of `vertices` points around a centre.
GeoPolygon outline(Coordinate centre, double radius, int vertices) {
    std::vector<Coordinate> ring;
    for (int index = 0; index < vertices; ++index) {
        const double angle = 2 * std::numbers::pi * index / vertices;
        const double r = radius * (1 + 0.06 * std::sin(5 * angle) + 0.01 * std::sin(97 * angle));
        ring.push_back(
            {centre.latitude + r * std::sin(angle), centre.longitude + 1.3 * r * std::cos(angle)});
    }
    ring.push_back(ring.front());
    return GeoPolygon{{ring}};
}

QImage radarImage() {
    QImage image(1800, 1350, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor(40 + 5 * i, 200 - 4 * i, 60, 200));
        painter.drawEllipse(QPointF(45.0 * i, 30.0 * i), 120, 80);
    }
    return image;
}

// A map of Western New York with cached tiles, 20 places, 30 alert areas of 2,000 points and a
// radar frame over the whole view, shown offscreen.
class MapScene {
public:
    MapScene() {
        auto cache = std::make_shared<ResponseCache>(std::nullopt, 4000, TileLoader::keptSeconds);
        fillCache(*cache);
        TileLoader::Environment environment{
            *TileURLTemplate::make("https://tiles.invalid/{z}/{x}/{y}.png")};
        environment.transport = std::make_shared<NoNetwork>();
        environment.cache = cache;
        tiles = std::make_shared<TileLoader>(std::move(environment));
        map = std::make_unique<WeatherMapView>(tiles);
        map->resize(mapWidth, mapHeight);
        map->show();
        QApplication::processEvents();

        WeatherMapView::Inputs inputs;
        for (int i = 0; i < 20; ++i) {
            inputs.pins.push_back({Uuid::random(),
                                   {42.0 + 0.1 * (i % 10) + 0.05 * (i / 10), -79.6 + 0.17 * i},
                                   "Place " + std::to_string(i),
                                   std::to_string(20 + i) + "°",
                                   std::nullopt,
                                   i % 3 == 0});
        }
        for (int i = 0; i < 30; ++i) {
            inputs.alertAreas.push_back({"alert" + std::to_string(i),
                                         std::make_shared<const GeoShape>(GeoShape{{outline(
                                             {41.9 + 0.06 * i, -79.8 + 0.11 * i}, 0.25, 2000)}}),
                                         HazardStyle{i, i % 2 ? "FF00FF" : "1E90FF"}});
        }
        const MapRect visible = map->camera().visibleMapRect();
        inputs.radarViewport = RadarController::Viewport{
            visible.x, visible.y, visible.width, visible.height, {}, 1800, 1350};
        inputs.radarImage = radarImage();
        inputs.radarOpacity = 0.72;
        map->setInputs(inputs);
        waitForTiles();
        frame = QImage(map->size(), QImage::Format_ARGB32_Premultiplied);
    }

    void render() { map->render(&frame); }

    // Lets the last outline drawing end before the application goes.
    void finishBackgroundWork() {
        QElapsedTimer guard;
        guard.start();
        while (map->isDrawingInBackground() && guard.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }

    void press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(map.get(), &event);
    }

    std::shared_ptr<TileLoader> tiles;
    std::unique_ptr<WeatherMapView> map;
    QImage frame;

private:
    // The tiles of the first view and of the views a few pans and a zoom step away.
    static void fillCache(ResponseCache& cache) {
        const auto source = *TileURLTemplate::make("https://tiles.invalid/{z}/{x}/{y}.png");
        MapCamera camera;
        camera.setViewSize(mapWidth, mapHeight);
        camera.setRegion(WeatherMapView::initialRegion());
        for (double zoom : {camera.zoom(), camera.zoom() + 1}) {
            MapCamera zoomed = camera;
            zoomed.setZoom(zoom);
            for (const TileKey& key : WeatherMapPainter::visibleTiles(zoomed)) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const TileKey near{key.z, key.x + dx, key.y};
                    cache.store(tilePNG(near.x * 7 + near.y), source.url(near), Date::now());
                }
            }
        }
    }

    void waitForTiles() {
        const auto visible = WeatherMapPainter::visibleTiles(map->camera());
        tiles->request(visible);
        QElapsedTimer guard;
        guard.start();
        const auto allLoaded = [&] {
            for (const auto& key : visible) {
                if (tiles->tile(key) == nullptr) {
                    return false;
                }
            }
            return true;
        };
        while (!allLoaded() && guard.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
};

// Made and destroyed inside main, while the application exists.
MapScene* currentScene = nullptr;

MapScene& scene() {
    return *currentScene;
}

// Repaints the whole map, after pressing one of two keys in turn when they are given, so the
// view goes back and forth and its tiles stay those in memory.
void repaintAfterKeys(benchmark::State& state, std::optional<std::pair<Qt::Key, Qt::Key>> keys) {
    MapScene& map = scene();
    bool first = true;
    for (auto _ : state) {
        if (keys) {
            map.press(first ? keys->first : keys->second);
            first = !first;
        }
        map.render();
        benchmark::DoNotOptimize(map.frame.constBits());
    }
}

void BM_MapFullRepaint(benchmark::State& state) {
    repaintAfterKeys(state, std::nullopt);
}

// A key press pans the map by 80 points.
void BM_MapPanRepaint(benchmark::State& state) {
    repaintAfterKeys(state, std::pair{Qt::Key_Right, Qt::Key_Left});
}

// A zoom step draws the base map anew and has the outlines drawn again on a worker.
void BM_MapZoomRepaint(benchmark::State& state) {
    repaintAfterKeys(state, std::pair{Qt::Key_Plus, Qt::Key_Minus});
}

// The same zoom steps painted into the window itself, as the screen shows them: under a real X
// server (DISPLAY set) the frame goes to the server too.
void BM_MapZoomWindowRepaint(benchmark::State& state) {
    MapScene& map = scene();
    bool zoomIn = true;
    for (auto _ : state) {
        map.press(zoomIn ? Qt::Key_Plus : Qt::Key_Minus);
        zoomIn = !zoomIn;
        map.map->repaint();
    }
}

BENCHMARK(BM_MapFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapPanRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapZoomRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapZoomWindowRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // A real window where an X server runs, else offscreen.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    MapScene mapScene;
    currentScene = &mapScene;
    benchmark::RunSpecifiedBenchmarks();
    mapScene.finishBackgroundWork();
    benchmark::Shutdown();
    return 0;
}
