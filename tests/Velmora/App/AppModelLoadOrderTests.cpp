#include "Velmora/App/AppModel.h"
#include "Velmora/App/RadarController.h"
#include "Velmora/Pages/Onboarding/PlaceSearch.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Support/QtTestApplication.h"
#include "ZodezudArir/Networking/CurlTransport.h"
#include "ZodezudArir/Support/LocalListening.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"
#include "ZodezudArir/Support/TemporaryFolder.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace velmora {
namespace {

constexpr int places = 50;

// Stand-ins of the services on 127.0.0.1, under a folder per host: the weather service answers
// every request after 2 to 5 s (with a body no reader takes, so each place load ends after its
// point and its alerts), the radar and the geocoder answer at once. Every arrival is logged in
// order, with how many weather requests had arrived and been answered before it.
class SlowWeatherServer {
public:
    struct Arrival {
        std::string path;
        std::string request; // the WMS REQUEST parameter, if any
        int weatherArrived = 0;
        int weatherAnswered = 0;
    };

    explicit SlowWeatherServer(unsigned seed) : random_(seed) {
        // More threads than requests can wait at once, so no arrival waits for one.
        server_.new_task_queue = [] { return new httplib::ThreadPool(160); };
        server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            answer(request, response);
        });
        port_ = test::listenOnLocalPort(server_, listener_);
    }

    ~SlowWeatherServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
        }
        server_.stop();
        listener_.join();
    }

    int port() const { return port_; }

    // Waits until `done` holds for the log, running `between` (the model's queue) meanwhile;
    // false when it does not within a generous bound.
    bool waitUntil(const std::function<bool(const std::vector<Arrival>&)>& done,
                   const std::function<void()>& between) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (std::chrono::steady_clock::now() < deadline) {
            between();
            std::unique_lock lock(mutex_);
            if (changed_.wait_for(lock, std::chrono::milliseconds(10),
                                  [&] { return done(arrivals_); })) {
                return true;
            }
        }
        return false;
    }

    std::vector<Arrival> arrivals() const {
        std::lock_guard lock(mutex_);
        return arrivals_;
    }

private:
    // The radar service names its parameters in either case.
    static std::string wmsRequest(const httplib::Request& request) {
        return request.has_param("REQUEST") ? request.get_param_value("REQUEST")
                                            : request.get_param_value("request");
    }

    void answer(const httplib::Request& request, httplib::Response& response) {
        const bool weather = request.path.starts_with("/api.weather.gov/");
        std::unique_lock lock(mutex_);
        arrivals_.push_back({request.path, wmsRequest(request), weatherArrived_, weatherAnswered_});
        changed_.notify_all();
        if (weather) {
            ++weatherArrived_;
            const auto delay =
                std::chrono::milliseconds(std::uniform_int_distribution<int>(2000, 5000)(random_));
            // The server's own pace; the test never waits on it.
            changed_.wait_for(lock, delay, [this] { return stopping_; });
            ++weatherAnswered_;
            changed_.notify_all();
            response.set_content("{}", "application/geo+json");
        } else if (wmsRequest(request) == "GetCapabilities") {
            response.set_content(capabilities_, "application/xml");
        } else {
            response.status = 404;
        }
    }

    const std::string capabilities_ = handMadeCapabilities();
    httplib::Server server_;
    int port_ = 0;
    std::thread listener_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::mt19937 random_;
    std::vector<Arrival> arrivals_;
    int weatherArrived_ = 0;
    int weatherAnswered_ = 0;
    bool stopping_ = false;
};

// The application's transport, sending every request to the local server under a folder named
// by the request's host.
class LocalTransport : public HTTPTransport {
public:
    explicit LocalTransport(int port) : root_("http://127.0.0.1:" + std::to_string(port) + "/") {}

    Reply send(const HTTPRequest& request, std::stop_token stop) override {
        HTTPRequest local = request;
        local.url = root_ + request.url.substr(request.url.find("://") + 3);
        return transport_.send(local, std::move(stop));
    }

private:
    const std::string root_;
    CurlTransport transport_;
};

std::vector<SavedLocation> manyPlaces() {
    std::vector<SavedLocation> saved;
    for (int index = 0; index < places; ++index) {
        saved.push_back(test::savedPlace("Place " + std::to_string(index),
                                         Coordinate{42.0 + 0.04 * index, -78.8}));
    }
    return saved;
}

std::optional<std::size_t>
firstArrival(const std::vector<SlowWeatherServer::Arrival>& arrivals,
             const std::function<bool(const SlowWeatherServer::Arrival&)>& is) {
    for (std::size_t index = 0; index < arrivals.size(); ++index) {
        if (is(arrivals[index])) {
            return index;
        }
    }
    return std::nullopt;
}

// The first arrival that `is`; there must be one.
SlowWeatherServer::Arrival
arrivalOf(const std::vector<SlowWeatherServer::Arrival>& arrivals,
          const std::function<bool(const SlowWeatherServer::Arrival&)>& is) {
    return arrivals.at(firstArrival(arrivals, is).value());
}

int weatherArrivals(const std::vector<SlowWeatherServer::Arrival>& arrivals) {
    return static_cast<int>(
        std::count_if(arrivals.begin(), arrivals.end(), [](const auto& arrival) {
            return arrival.path.starts_with("/api.weather.gov/");
        }));
}

bool isFrame(const SlowWeatherServer::Arrival& arrival) {
    return arrival.request == "GetMap";
}

bool isSearch(const SlowWeatherServer::Arrival& arrival) {
    return arrival.path.starts_with("/photon/");
}

// Fifty saved places load on a weather service that takes seconds per answer. A place search, a
// refresh the user asks for and the radar of the map are the user's own: none waits for the place
// loads, which the server's log shows by what had arrived and been answered before each of them.
TEST(AppModelLoadOrderTests, TheUsersOwnRequestsGoAheadOfManySlowPlaceLoads) {
    const unsigned seed = std::random_device()();
    SlowWeatherServer server(seed);
    ::setenv("VELMORA_GEOCODER_URL",
             ("http://127.0.0.1:" + std::to_string(server.port()) + "/photon/api/").c_str(), 1);
    testing::TemporaryFolder folder;
    AppSettings settings;
    settings.hasCompletedOnboarding = true;
    JSONFileStore<AppSettings>(folder.path() / "settings.json").save(settings);
    JSONFileStore<std::vector<SavedLocation>>(folder.path() / "locations.json").save(manyPlaces());
    auto queue = std::make_shared<test::ManualQueue>();
    auto model = std::make_unique<AppModel>(AppModel::Environment{
        .queue = queue,
        .dataFolder = folder.path(),
        .cacheFolder = std::nullopt,
        .transport = std::make_shared<LocalTransport>(server.port()),
        .reachability = std::make_unique<ReachabilitySource>(),
    });
    const auto runQueue = [&queue] { queue->drain(); };

    // The first pass asks for every place and the radar's timeline; the map shows a region, and
    // the user searches for a place.
    queue->drain();
    model->radar()->setViewport(
        {0, 0, 800, 600, MercatorBox(-8960629, 5074810, -8572190, 5473183), 800, 600});
    auto search = std::make_unique<PlaceSearch>(PlaceSearch::photon(), queue);
    search->setQuery("Buffalo");
    queue->advance(0.36);
    const int weatherBeforeSearch = weatherArrivals(server.arrivals());
    ASSERT_TRUE(server.waitUntil(
        [](const auto& log) { return firstArrival(log, isSearch).has_value(); }, runQueue))
        << "The search was not sent; seed " << seed;
    // Background loads go on meanwhile, a few at a time, however slowly a loaded machine sends
    // the search; queued behind them it would follow far more than half of the places.
    EXPECT_LT(arrivalOf(server.arrivals(), isSearch).weatherArrived - weatherBeforeSearch,
              places / 2)
        << "The search waited for the place loads; seed " << seed;

    // The user refreshes a place whose load still waits behind the others.
    const SavedLocation& waiting = model->locations()[places - 10];
    const std::string waitingPoint =
        "/api.weather.gov/points/" + waiting.coordinate.nwsPointString();
    const auto isWaitingPoint = [&waitingPoint](const SlowWeatherServer::Arrival& arrival) {
        return arrival.path == waitingPoint;
    };
    ASSERT_FALSE(firstArrival(server.arrivals(), isWaitingPoint));
    const int weatherBeforeRefresh = weatherArrivals(server.arrivals());
    model->refreshLocation(waiting);
    ASSERT_TRUE(server.waitUntil(
        [&](const auto& log) { return firstArrival(log, isWaitingPoint).has_value(); }, runQueue))
        << "The refreshed place was not asked for; seed " << seed;
    EXPECT_LT(arrivalOf(server.arrivals(), isWaitingPoint).weatherArrived - weatherBeforeRefresh,
              places / 2)
        << "The refresh waited for the place loads; seed " << seed;

    ASSERT_TRUE(server.waitUntil(
        [](const auto& log) { return firstArrival(log, isFrame).has_value(); }, runQueue))
        << "No radar frame was asked for; seed " << seed;
    EXPECT_LT(arrivalOf(server.arrivals(), isFrame).weatherAnswered, places / 2)
        << "The radar waited for the place loads; seed " << seed;

    search.reset();
    model.reset();
    ASSERT_TRUE(WorkerPool::shared()->waitUntilIdle(std::chrono::minutes(1)));
    queue->drain();
}

} // namespace
} // namespace velmora
