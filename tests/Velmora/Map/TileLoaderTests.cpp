/*
 * Runs the tile loader against HTTP servers on a local port, over a response cache in a temporary
 * folder. A request goes from the loader's workers to the server, and the answer is posted to a
 * manual queue, so a tile changes state only when the test drains that queue through settle() or
 * load(). Tests that look at requests in flight hold the server before they ask for tiles, wait
 * until two requests have arrived and then let them go. One fixture checks request counts,
 * caching, retries and the drawn map, the other how bodies that are too large, endless or very
 * slow are given up.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Map/MapCamera.h"
#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/TileImage.h"
#include "Velmora/Map/TileLoader.h"
#include "Velmora/Map/WeatherMapPainter.h"
#include "Velmora/Map/WeatherMapView.h"
#include "Velmora/Support/BackgroundDrawing.h"
#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Support/QtTestApplication.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Networking/ResponseCache.h"
#include "ZodezudArir/Store/AppSettings.h"
#include "ZodezudArir/Support/HTTPLibRaces.h"
#include "ZodezudArir/Support/LocalListening.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

using namespace std::chrono_literals;

// One flat colour, so a tile scaled up to any size still shows exactly (120, 160, 200). The map
// test reads that colour back from the screen.
std::string tilePNG(int width = 8, int height = 8) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(120, 160, 200));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toStdString();
}

// A tile host on 127.0.0.1 that counts what it is asked for, can hold its answers back until
// the test lets them go, and can fail every request.
class TileServer {
public:
    // The route is in place before listening starts, so the first request already finds it. The
    // members the handler uses are initialised by then, though they are declared further down.
    TileServer() {
        server_.Get(R"(/tiles/(\d+)/(\d+)/(\d+)\.png)",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        answer(request, response);
                    });
        port_ = test::listenOnLocalPort(server_, listener_);
    }

    // Held handlers are let go first, as the listener would otherwise wait for them for up to 10
    // seconds. The thread has to be joined before its member is destroyed, because destroying a
    // joinable std::thread ends the program.
    ~TileServer() {
        release();
        server_.stop();
        listener_.join();
    }

    std::string urlTemplate() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/tiles/{z}/{x}/{y}.png";
    }

    void hold() {
        std::lock_guard lock(mutex_);
        held_ = true;
    }
    // The flag changes under the lock so that a handler can't miss it between its check and its
    // wait. The notice goes out after the lock is dropped, so woken handlers can take it at once.
    void release() {
        {
            std::lock_guard lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    // Failing requests are still counted and held like the others; only the answer changes, to a
    // 500.
    void failAll() {
        std::lock_guard lock(mutex_);
        failing_ = true;
    }
    // True once at least `count` handlers are waiting in answer(), false after 10 seconds. It
    // needs hold() first: with nothing held, answer() raises and lowers the number without giving
    // up the lock, so it is never seen above zero.
    bool waitForWaiting(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return waiting_ >= count; });
    }

    // Returns a copy made under the lock, so a test can read it while handlers go on counting.
    std::map<std::string, int> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    int requestCount() const {
        std::lock_guard lock(mutex_);
        int total = 0;
        for (const auto& [path, count] : requests_) {
            total += count;
        }
        return total;
    }
    int mostAtOnce() const {
        std::lock_guard lock(mutex_);
        return mostAtOnce_;
    }
    std::string userAgent() const {
        std::lock_guard lock(mutex_);
        return userAgent_;
    }

private:
    // A request is counted when it arrives, before the wait, so held and failed ones count too.
    // The wait gives up the lock, which lets further handlers in: with two held, active_ goes to 1
    // and then 2, and mostAtOnce_ stays at 2 after both have left.
    void answer(const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex_);
        ++requests_[request.path];
        userAgent_ = request.get_header_value("User-Agent");
        mostAtOnce_ = std::max(mostAtOnce_, ++active_);
        ++waiting_;
        changed_.notify_all();
        // The time limit lets a handler finish even if a test ends without calling release().
        changed_.wait_for(lock, 10s, [this] { return !held_; });
        --waiting_;
        --active_;
        if (failing_) {
            response.status = 500;
            return;
        }
        response.set_content(png_, "image/png");
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread listener_;
    const std::string png_ = tilePNG();
    // Guards the counters, flags and texts below. It is mutable because the const getters lock it
    // as well.
    mutable std::mutex mutex_;
    // Used both ways: answer() wakes waitForWaiting(), and release() wakes answer(). That is why
    // notify_all is called, since notify_one could wake a thread whose condition still doesn't
    // hold.
    std::condition_variable changed_;
    bool held_ = false;
    bool failing_ = false;
    int waiting_ = 0;
    int active_ = 0;
    int mostAtOnce_ = 0;
    std::map<std::string, int> requests_;
    std::string userAgent_;
};

// mkdtemp writes the unique name over the X characters in place, so `pattern` holds the real path
// once it succeeds. Each fixture gets its own folder and starts with an empty cache.
std::filesystem::path temporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tiles-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("Couldn't create a temporary folder");
    }
    return pattern;
}

// Neighbouring tiles from left to right: row(9, 190, 140, 6) gives x from 140 to 145 at y 190. The
// arguments name y before x, while TileKey is filled in the order z, x, y.
std::vector<TileKey> row(int z, int y, int firstX, int count) {
    std::vector<TileKey> keys;
    for (int x = firstX; x < firstX + count; ++x) {
        keys.push_back({z, x, y});
    }
    return keys;
}

// Has to match the path in urlTemplate(), as the server counts requests under it: {9, 140, 190}
// becomes /tiles/9/140/190.png.
std::string path(const TileKey& key) {
    return "/tiles/" + std::to_string(key.z) + "/" + std::to_string(key.x) + "/" +
           std::to_string(key.y) + ".png";
}

class TileLoaderTests : public ::testing::Test {
protected:
    ~TileLoaderTests() override { std::filesystem::remove_all(folder); }

    // Each call puts a new ResponseCache on the same folder, so a second loader in one test finds
    // only the tiles the first one left on disk.
    std::shared_ptr<TileLoader> makeLoader() {
        TileLoader::Environment environment{*TileURLTemplate::make(server.urlTemplate())};
        environment.transport = transport;
        environment.cache = std::make_shared<ResponseCache>(folder, TileLoader::memoryEntries,
                                                            TileLoader::keptSeconds);
        environment.queue = queue;
        return std::make_shared<TileLoader>(std::move(environment));
    }

    // Runs the workers' answers until `count` tiles have come back, loaded or failed.
    bool settle(int count) {
        // drain() can run more than one answer, so the loop adds up what it returns instead of
        // counting passes. Six tiles may come back as 2, 1 and 3. A pass without any answer for 10
        // seconds gives up.
        for (int done = 0; done < count;) {
            if (!queue->waitForPosted(1, 10s)) {
                return false;
            }
            done += queue->drain();
        }
        return true;
    }

    static bool allLoaded(const TileLoader& loader, const std::vector<TileKey>& keys) {
        return std::all_of(keys.begin(), keys.end(),
                           [&](const TileKey& key) { return loader.tile(key) != nullptr; });
    }

    TileServer server;
    std::filesystem::path folder = temporaryFolder();
    std::shared_ptr<CurlTransport> transport = std::make_shared<CurlTransport>();
    std::shared_ptr<test::ManualQueue> queue = std::make_shared<test::ManualQueue>();
};

TEST_F(TileLoaderTests, EachVisibleTileIsRequestedOnceWithoutTheUsersContact) {
    auto loader = makeLoader();
    const auto keys = row(9, 190, 140, 6);
    // Holding before the request keeps all six tiles unfinished, two at the server and four still
    // to be sent, so the repeated requests meet both kinds.
    server.hold();
    loader->request(keys);
    ASSERT_TRUE(server.waitForWaiting(2));
    // The view is asked for again while its tiles load, as every repaint of a pan would.
    loader->request(keys);
    loader->request(keys);
    server.release();
    ASSERT_TRUE(settle(6));
    // Here the same tiles are asked for once more after they have loaded. The counts below must
    // still be 1 for each.
    loader->request(keys);
    EXPECT_TRUE(allLoaded(*loader, keys));

    const auto requests = server.requests();
    EXPECT_EQ(requests.size(), 6u);
    for (const auto& key : keys) {
        EXPECT_EQ(requests.at(path(key)), 1) << path(key);
    }
    EXPECT_EQ(server.userAgent(), AppSettings().userAgent(AppModel::version()));
    EXPECT_EQ(queue->pendingCount(), 0u);
}

TEST_F(TileLoaderTests, SecondViewOfTheSameTilesComesFromTheDiskCache) {
    const auto keys = row(9, 190, 140, 4);
    {
        auto loader = makeLoader();
        loader->request(keys);
        ASSERT_TRUE(settle(4));
    }
    auto again = makeLoader();
    again->request(keys);
    // Tiles from the disk are posted to the queue like those from the network, so they need
    // settling too. The server's count staying at 4 shows where they came from.
    ASSERT_TRUE(settle(4));
    EXPECT_TRUE(allLoaded(*again, keys));
    EXPECT_EQ(server.requestCount(), 4);
}

TEST_F(TileLoaderTests, TilesPannedAwayBeforeTheirTurnAreNeverRequested) {
    auto loader = makeLoader();
    const auto before = row(9, 190, 140, 8);
    const auto after = row(9, 191, 150, 3);
    // Two of the first eight tiles reach the server and are held there. The second request
    // replaces the six still waiting, which leaves 2 + 3 = 5 tiles to come back.
    server.hold();
    loader->request(before);
    ASSERT_TRUE(server.waitForWaiting(2));
    loader->request(after);
    server.release();
    // The two already sent finish, then the new view's three.
    ASSERT_TRUE(settle(5));
    EXPECT_TRUE(allLoaded(*loader, after));

    const auto requests = server.requests();
    EXPECT_EQ(requests.size(), 5u);
    // Starts at 2 because the first two tiles had already gone out when the view changed.
    for (std::size_t i = 2; i < before.size(); ++i) {
        EXPECT_FALSE(requests.contains(path(before[i]))) << path(before[i]);
    }
    // Nearest the centre first: the first of each list went out first.
    EXPECT_TRUE(requests.contains(path(before[0])));
    EXPECT_TRUE(requests.contains(path(before[1])));
}

TEST_F(TileLoaderTests, NoMoreThanTwoRequestsAreInFlight) {
    auto loader = makeLoader();
    const auto keys = row(10, 380, 280, 10);
    // Two requests are sure to overlap while the server holds them, so the peak can be compared
    // with exactly 2 rather than with an upper limit.
    server.hold();
    loader->request(keys);
    ASSERT_TRUE(server.waitForWaiting(2));
    server.release();
    ASSERT_TRUE(settle(10));
    EXPECT_TRUE(allLoaded(*loader, keys));
    EXPECT_EQ(server.mostAtOnce(), 2);
}

TEST_F(TileLoaderTests, FailedTilesWaitBeforeTheyAreAskedForAgain) {
    server.failAll();
    auto loader = makeLoader();
    const auto keys = row(9, 190, 140, 2);
    loader->request(keys);
    // A failed tile also posts an answer, so settle() counts it like a loaded one.
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(loader->tile(keys[0]), nullptr);

    loader->request(keys);
    EXPECT_EQ(queue->pendingCount(), 0u);
    // Moves the queue's time one second past the retry pause, so the test doesn't have to sleep.
    // Two tiles asked for twice make the 4 requests below; a retry during the pause would add to
    // them.
    queue->advance(TileLoader::retrySeconds + 1);
    loader->request(keys);
    ASSERT_TRUE(settle(2));
    EXPECT_EQ(server.requestCount(), 4);
}

TEST_F(TileLoaderTests, LoadingTileIsStoodInForByItsParentScaled) {
    auto loader = makeLoader();
    MapCamera camera;
    // The same size and region as the map shown below, so these parents belong to the tiles the
    // map will ask for.
    camera.setViewSize(800, 600);
    camera.setRegion(WeatherMapView::initialRegion());
    std::vector<TileKey> parents;
    for (const TileKey& key : WeatherMapPainter::visibleTiles(camera)) {
        // Up to four visible tiles share a parent. Each parent goes in once, so the size of the
        // list is also the number of answers to settle.
        if (std::find(parents.begin(), parents.end(), *key.parent()) == parents.end()) {
            parents.push_back(*key.parent());
        }
    }
    loader->request(parents);
    ASSERT_TRUE(settle(static_cast<int>(parents.size())));

    // Held only now, with the parents loaded, so that the map's own tiles stay unfinished while it
    // is drawn.
    server.hold();
    WeatherMapView map(loader);
    map.resize(800, 600);
    map.show();
    test::drainEvents();
    ASSERT_TRUE(server.waitForWaiting(2));
    // With the tile itself still missing, the colour found at the centre of the map can only come
    // from a parent.
    ASSERT_EQ(loader->tile(WeatherMapPainter::visibleTiles(map.camera()).front()), nullptr);
    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    map.render(&image);
    EXPECT_EQ(image.pixelColor(400, 300), QColor(120, 160, 200));
}

TEST_F(TileLoaderTests, FailingHostLeavesTheGraticuleAndTheOtherLayers) {
    server.failAll();
    WeatherMapView map(makeLoader());
    map.resize(800, 600);
    map.show();
    test::drainEvents();
    WeatherMapView::Inputs inputs;
    inputs.alertAreas = {{"a",
                          std::make_shared<const GeoShape>(GeoShape{{GeoPolygon{
                              {{{42.6, -79.0}, {42.6, -78.5}, {42.9, -78.5}, {42.9, -79.0}}}}}}),
                          HazardStyle{1, "0000FF"}}};
    map.setInputs(inputs);
    // Every visible tile fails and still comes back once, so their number is what settle() has to
    // wait for.
    ASSERT_TRUE(settle(static_cast<int>(WeatherMapPainter::visibleTiles(map.camera()).size())));

    QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
    map.render(&image);
    // The outlines come from a worker.
    ASSERT_TRUE(test::waitForBackgroundDrawing(map));
    map.render(&image);
    const auto pointOf = [&](const Coordinate& c) {
        return map.camera().screenPoint(MapProjection::mapPoint(c)).toPoint();
    };
    // The first point lies outside the alert area. The second is its middle: 42.75 is halfway from
    // 42.6 to 42.9, and -78.75 halfway from -79.0 to -78.5.
    const QColor background = image.pixelColor(pointOf({41.9, -80.1}));
    const QColor alert = image.pixelColor(pointOf({42.75, -78.75}));
    EXPECT_EQ(background, QColor(232, 230, 225));
    // Compared with the background, whose blue is 225, and not with a fixed colour, so the test
    // doesn't depend on how strongly the area is tinted.
    EXPECT_GT(alert.blue(), background.blue());
    // A line of the graticule runs along 43° north.
    const int graticuleY = pointOf({43.0, -80.0}).y();
    // The line's position is rounded to whole pixels and may land one row off, so the rows on both
    // sides are tried as well.
    bool lineFound = false;
    for (int y = graticuleY - 1; y <= graticuleY + 1; ++y) {
        lineFound = lineFound || image.pixelColor(30, y) == QColor(200, 197, 190);
    }
    EXPECT_TRUE(lineFound);
}

// What the tile host answers, chosen by the tile's zoom level.
enum class Answer { tile = 1, oversized = 2, endless = 3, drip = 4 };

// A tile host on 127.0.0.1 that answers a tile, a tile too large, a body without end or one
// byte at a time, and counts the body bytes it got out.
class HostileTileServer {
public:
    HostileTileServer() {
        // The first number of the path, the zoom, picks the kind of answer: /3/0/0.png gets the
        // endless body. load() builds its key to match.
        server_.Get(R"(/(\d+)/(\d+)/(\d+)\.png)",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        answer(static_cast<Answer>(std::stoi(request.matches[1])), response);
                    });
        port_ = test::listenOnLocalPort(server_, listener_);
    }

    // The flag is set before stop() because the streaming answers end only when they see it or a
    // write fails. The notice wakes a dripping answer from its pause.
    ~HostileTileServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        stopped_.notify_all();
        server_.stop();
        listener_.join();
    }

    std::string urlTemplate() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/{z}/{x}/{y}.png";
    }
    std::size_t bytesSent() const { return sent_.load(); }

private:
    // The two streaming providers never call sink.done(), so their bodies have no end of their
    // own. Returning false breaks off the response.
    void answer(Answer kind, httplib::Response& response) {
        switch (kind) {
        case Answer::tile:
            response.set_content(tilePNG(256, 256), "image/png");
            return;
        case Answer::oversized:
            response.set_content(tilePNG(TileImage::maxSide + 1, 64), "image/png");
            return;
        case Answer::endless:
            response.set_chunked_content_provider(
                "image/png", [this](std::size_t, httplib::DataSink& sink) {
                    // A write fails once the client has closed the connection. Only chunks the
                    // sink accepted are added to sent_, including bytes that may still be in a
                    // socket buffer.
                    const std::string chunk(64 * 1024, 'x');
                    if (isStopping() || !sink.write(chunk.data(), chunk.size())) {
                        return false;
                    }
                    sent_ += chunk.size();
                    return true;
                });
            return;
        case Answer::drip:
            response.set_chunked_content_provider(
                "image/png", [this](std::size_t, httplib::DataSink& sink) {
                    // The wait is also the pause between bytes, which makes at most 20 bytes a
                    // second, or about 10 within the loader's half second. Data keeps trickling
                    // in, so the transfer never falls silent for long.
                    std::unique_lock lock(mutex_);
                    stopped_.wait_for(lock, 50ms, [this] { return stopping_; });
                    if (stopping_ || !sink.write("x", 1)) {
                        return false;
                    }
                    ++sent_;
                    return true;
                });
            return;
        }
    }

    // Takes the lock itself, so it can't be called with mutex_ already held. The dripping answer
    // holds it and reads stopping_ directly.
    bool isStopping() {
        std::lock_guard lock(mutex_);
        return stopping_;
    }

    httplib::Server server_;
    int port_ = 0;
    std::thread listener_;
    std::atomic<std::size_t> sent_{0};
    std::mutex mutex_;
    std::condition_variable stopped_;
    bool stopping_ = false;
};

// A loader on its own transport, as the map makes it, with a short time limit per tile.
class TileLoaderLimitsTests : public ::testing::Test {
protected:
    // The loader is a member and would outlive this body, so it is let go first, before the folder
    // its cache uses is removed.
    ~TileLoaderLimitsTests() override {
        loader.reset();
        std::filesystem::remove_all(folder);
    }

    std::shared_ptr<TileLoader> makeLoader() {
        TileLoader::Environment environment{*TileURLTemplate::make(server.urlTemplate())};
        environment.cache = std::make_shared<ResponseCache>(folder, TileLoader::memoryEntries,
                                                            TileLoader::keptSeconds);
        environment.queue = queue;
        environment.tileSeconds = 0.5;
        return std::make_shared<TileLoader>(std::move(environment));
    }

    // Asks for one tile and runs the answer that comes back, loaded or failed.
    const QImage* load(Answer kind) {
        const TileKey key{static_cast<int>(kind), 0, 0};
        loader->request({key});
        // The 20 seconds are far beyond the tile's limit of 0.5, so only an answer that never
        // comes fails here. EXPECT is used because ASSERT can't be in a function that returns a
        // value.
        EXPECT_TRUE(queue->waitForPosted(1, 20s)) << "the tile never came back";
        queue->drain();
        return loader->tile(key);
    }

    HostileTileServer server;
    std::filesystem::path folder = temporaryFolder();
    std::shared_ptr<test::ManualQueue> queue = std::make_shared<test::ManualQueue>();
    // Declared last because makeLoader() reads the server, folder and queue, which have to be
    // initialised before it runs.
    std::shared_ptr<TileLoader> loader = makeLoader();
};

TEST_F(TileLoaderLimitsTests, ATileOfTheLargestSizeOrLessLoads) {
    EXPECT_NE(load(Answer::tile), nullptr);
}

TEST_F(TileLoaderLimitsTests, ATileLargerThanTheLargestSizeIsRefused) {
    EXPECT_EQ(load(Answer::oversized), nullptr);
}

TEST_F(TileLoaderLimitsTests, AnEndlessBodyEndsSoonAfterTheLargestTile) {
    // The bound below is 256 chunks of 64 KiB.
    EXPECT_EQ(load(Answer::endless), nullptr);
    // The socket buffers of both ends may have taken some more before the transfer ended.
    EXPECT_LT(server.bytesSent(), 16u * 1024 * 1024);
}

TEST_F(TileLoaderLimitsTests, ADrippingHostIsGivenUpAtTheTimeLimit) {
    EXPECT_EQ(load(Answer::drip), nullptr);
}

} // namespace
} // namespace velmora
