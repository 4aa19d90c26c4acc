/*
 * Runs the regional weather requests on the pool's background lane and hands each outcome to a
 * callback on the worker. The alert list and the storm reports are single tasks, while zone
 * outlines and places go through AtMostAtOnce, where each item reports its own end. A place takes
 * two stages: its point is looked up first, then three requests run side by side and share one
 * RegionalRequests, which delivers the place when the last of them ends.
 */
#include "Velmora/App/RegionalLoader.h"

#include "Velmora/Work/AtMostAtOnce.h"
#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/WorkerPool.h"
#include "ZodezudArir/Models/RegionalPlace.h"

#include <mutex>

namespace velmora {

namespace {

constexpr std::size_t maxZoneFetches = 4;
// Counts places, not requests: a place past its point lookup has up to three requests open, so 4
// places can mean 12 at once.
constexpr std::size_t maxRegionalLoads = 4;
// Nothing regional is asked for by the user's own action.
constexpr WorkerPool::Lane lane = WorkerPool::Lane::background;

// A request whose failure only leaves its value out.
template <class Request> auto valueOrNone(Request&& request) -> std::optional<decltype(request())> {
    try {
        return request();
    } catch (...) {
        // Every exception, a cancellation included, becomes an empty value, so the caller still
        // reaches its end() or finished() call.
        return std::nullopt;
    }
}

// The observation, grid and alerts of a regional place whose point is known, asked for at once;
// the last of the three to end hands the place on.
class RegionalRequests {
public:
    using Deliver = std::function<void(RegionalWeather)>;

    // Each of the three tasks holds the shared pointer, so the object lives until the last of them
    // has ended. Services, point and coordinate are captured by copy, because the references
    // passed in may be gone by the time a worker runs a task.
    static void start(WorkerPool& pool, const std::stop_source& stop, const RegionalPlace& place,
                      const WeatherServices& services, const PointInfo& point, Deliver deliver) {
        auto requests = std::make_shared<RegionalRequests>(std::move(deliver));
        const Coordinate coordinate = place.coordinate;
        pool.submit(
            stop,
            [requests, services, point, coordinate](std::stop_token token) {
                auto observation = valueOrNone([&] {
                    return services.forecasts->latestObservation(point, coordinate, token);
                });
                requests->end([&](RegionalWeather& weather) {
                    weather.observation = std::move(observation);
                });
            },
            lane);
        pool.submit(
            stop,
            [requests, services, point](std::stop_token token) {
                auto grid =
                    valueOrNone([&] { return services.forecasts->gridForecast(point, token); });
                requests->end([&](RegionalWeather& weather) { weather.grid = std::move(grid); });
            },
            lane);
        pool.submit(
            stop,
            [requests, services, coordinate](std::stop_token token) {
                auto alerts =
                    valueOrNone([&] { return services.alerts->activeAlerts(coordinate, token); });
                requests->end([&](RegionalWeather& weather) {
                    // Only the list itself is kept. After a failed request it stays empty, which
                    // looks the same as a place with no alerts in force.
                    if (alerts) {
                        weather.alerts = std::move(alerts->value);
                    }
                });
            },
            lane);
    }

    explicit RegionalRequests(Deliver deliver) : deliver_(std::move(deliver)) {}

private:
    // Must be called once by each task, also after a failure, or the place is never delivered. The
    // lock is needed because the tasks may end at the same moment on different workers; the count
    // goes from 3 to 0, and the task that brings it to 0 delivers.
    void end(const std::function<void(RegionalWeather&)>& store) {
        std::unique_lock lock(mutex_);
        store(weather_);
        if (--left_ == 0) {
            // No other task touches weather_ any more, so it can be moved out without the lock,
            // and the callback doesn't run while the mutex is held.
            lock.unlock();
            deliver_(std::move(weather_));
        }
    }

    Deliver deliver_;
    std::mutex mutex_;
    RegionalWeather weather_;
    // Must equal the number of tasks submitted in start(): with a fourth task and a 3 here, the
    // place would be delivered before its last result.
    int left_ = 3;
};

// One regional place: its point, then observation, grid and alerts at once. A failed point is
// the only failure recorded; the other requests that fail are simply absent. The alerts come
// unranked: they are ranked when the result is stored.
void loadRegional(WorkerPool& pool, const std::stop_source& stop, const RegionalPlace& place,
                  const WeatherServices& services, std::stop_token token,
                  RegionalRequests::Deliver deliver) {
    // The lookup runs on the calling worker, since the other requests can't be made without a
    // point. The outcome holds either the fetched point or a WeatherError.
    auto point =
        requestOutcome([&] { return services.forecasts->pointInfo(place.coordinate, token); });
    // A run stopped meanwhile asks for nothing more; its results are no longer taken.
    if (token.stop_requested()) {
        point = WeatherError::cancelled();
    }
    if (const auto* error = std::get_if<WeatherError>(&point)) {
        RegionalWeather weather;
        weather.error = *error;
        // A failed place is delivered too, because the callback also reports the place's end to
        // AtMostAtOnce.
        deliver(std::move(weather));
        return;
    }
    RegionalRequests::start(pool, stop, place, services, std::get<Fetched<PointInfo>>(point).value,
                            std::move(deliver));
}

} // namespace

// The task owns the services, the areas and the callback, so none of them depends on the caller's
// variables. A failed request reaches the callback as the error in the LoadResult.
void RegionalLoader::loadAlerts(
    WeatherServices services, std::vector<std::string> areas,
    std::function<void(LoadResult<std::vector<WeatherAlert>>)> deliver) const {
    BackgroundTask::start(
        pool_,
        [services = std::move(services), areas = std::move(areas),
         deliver = std::move(deliver)](std::stop_token stop) {
            deliver(requestOutcome([&] { return services.alerts->activeAlerts(areas, stop); }));
        },
        lane);
}

void RegionalLoader::loadZoneShapes(WeatherServices services, std::vector<std::string> addresses,
                                    std::function<void(std::string, GeoShape)> deliver) const {
    // The stop source is created here and not handed back, so the caller has no means to cancel
    // these fetches. The empty argument near the end stands where loadPlaces passes its
    // `finished`: the end of the whole run is not reported.
    AtMostAtOnce<std::string>::run(
        pool_, maxZoneFetches, std::move(addresses), std::stop_source(),
        [services = std::move(services),
         deliver = std::move(deliver)](const std::string& address, std::stop_token stop,
                                       const std::function<void()>& finished) {
            auto shape = valueOrNone([&] { return services.alerts->zoneShape(address, stop); });
            // The outer value is empty when the request threw, the inner one when it succeeded
            // without an outline. In both cases finished() below still has to be called.
            if (shape && *shape) {
                deliver(address, std::move(**shape));
            }
            finished();
        },
        {}, lane);
}

void RegionalLoader::loadStormReports(
    WeatherServices services, std::string office, Date since,
    std::function<void(LoadResult<std::vector<StormReport>>)> deliver) const {
    BackgroundTask::start(
        pool_,
        [services = std::move(services), office = std::move(office), since,
         deliver = std::move(deliver)](std::stop_token stop) {
            deliver(requestOutcome(
                [&] { return services.stormReports->recentReports(office, since, stop); }));
        },
        lane);
}

std::shared_ptr<BackgroundTask>
RegionalLoader::loadPlaces(WeatherServices services,
                           std::function<void(std::string, RegionalWeather)> deliver,
                           std::function<void()> finished) const {
    // The task's stop source goes both to AtMostAtOnce and to the requests of each place, so one
    // cancellation reaches the places still waiting and the requests already submitted.
    auto task = std::make_shared<BackgroundTask>();
    AtMostAtOnce<RegionalPlace>::run(
        pool_, maxRegionalLoads, RegionalPlace::westernNewYork(), task->stopSource(),
        [&pool = pool_, stop = task->stopSource(), services = std::move(services),
         deliver = std::move(deliver)](const RegionalPlace& place, std::stop_token token,
                                       std::function<void()> finished) {
            // loadRegional returns once its three requests are submitted, not when they are done.
            // The place's own `finished` therefore travels inside the callback; called here, it
            // would let more than 4 places run at once.
            loadRegional(pool, stop, place, services, token,
                         [deliver, name = place.name, finished](RegionalWeather weather) {
                             // The weather is handed on before the place is reported as ended, so
                             // the `finished` of the whole run can't overtake a delivery.
                             deliver(name, std::move(weather));
                             finished();
                         });
        },
        std::move(finished), lane);
    return task;
}

} // namespace velmora
