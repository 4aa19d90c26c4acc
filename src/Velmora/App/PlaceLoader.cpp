/*
 * Loads the weather of one place on pool workers and hands it on as changes, functions to be run
 * later on the place's LocationWeather. The point comes first; once it is known, five requests run
 * side by side and their results are delivered in a fixed order. Without a point only the alerts
 * are asked for, since they need just the coordinate. The delivery's functions are called on the
 * workers, and finished() comes after the last apply().
 */
#include "Velmora/App/PlaceLoader.h"

#include "Velmora/Work/BackgroundTask.h"
#include "Velmora/Work/LoadResult.h"
#include "Velmora/Work/WorkerPool.h"

#include <array>
#include <mutex>
#include <optional>

namespace velmora {

namespace {

// The five requests made once the point is known, in the order their results are handed on.
constexpr std::size_t followingRequests = 5;

// Hands results on in slot order, whatever order they arrive in; the last one ends the load.
class OrderedResults {
public:
    explicit OrderedResults(PlaceLoader::Delivery delivery) : delivery_(std::move(delivery)) {}

    void put(std::size_t slot, PlaceLoader::Change change) {
        // Held during the delivery too, so two workers cannot interleave their changes; the
        // delivery must therefore not call put() itself.
        std::lock_guard lock(mutex_);
        slots_[slot] = std::move(change);
        // If slot 2 arrives first, it waits. Slot 0 is then handed on alone, and slot 1 releases
        // both itself and slot 2.
        while (next_ < slots_.size() && slots_[next_]) {
            delivery_.apply(std::move(*slots_[next_]));
            ++next_;
            // `next_` only grows and reaches the end once, so finished() is called once, right
            // after the last change.
            if (next_ == slots_.size()) {
                delivery_.finished();
            }
        }
    }

private:
    std::mutex mutex_;
    PlaceLoader::Delivery delivery_;
    std::array<std::optional<PlaceLoader::Change>, followingRequests> slots_;
    // The first slot not yet handed on; guarded by the mutex like the slots.
    std::size_t next_ = 0;
};

// The member pointer picks the value to change when the function runs, so the worker never touches
// a LocationWeather. Both arguments must agree on Value, so a result of the wrong type does not
// compile.
template <class Value>
PlaceLoader::Change applying(Loadable<Value> LocationWeather::*member, LoadResult<Value> result) {
    return [member, result = std::move(result)](LocationWeather& weather) {
        apply(weather.*member, result);
    };
}

// Each request on a worker of its own; cancelling the load stops them all.
void startFollowingRequests(WorkerPool& pool, WorkerPool::Lane lane, const std::stop_source& stop,
                            const SavedLocation& place, const WeatherServices& services,
                            const PointInfo& point, PlaceLoader::Delivery delivery) {
    // Shared by the five jobs, which outlive this call; the last one to let go frees it.
    auto results = std::make_shared<OrderedResults>(std::move(delivery));
    const auto request = [&](std::size_t slot, auto member, auto call) {
        pool.submit(
            stop,
            [results, slot, member, call](std::stop_token token) {
                // A failure fills its slot as well: an empty slot would hold back the later ones
                // and the end of the load.
                results->put(slot, applying(member, requestOutcome([&] { return call(token); })));
            },
            lane);
    };
    const Coordinate coordinate = place.coordinate;
    request(0, &LocationWeather::alerts, [services, coordinate](std::stop_token token) {
        return services.alerts->activeAlerts(coordinate, token);
    });
    // The point is copied into the job because the job that fetched it may be gone by the time
    // this one runs.
    request(1, &LocationWeather::observation, [services, point, coordinate](std::stop_token token) {
        return services.forecasts->latestObservation(point, coordinate, token);
    });
    request(2, &LocationWeather::grid, [services, point](std::stop_token token) {
        return services.forecasts->gridForecast(point, token);
    });
    request(3, &LocationWeather::forecast, [services, point](std::stop_token token) {
        return services.forecasts->forecast(point, token);
    });
    request(4, &LocationWeather::hourly, [services, point](std::stop_token token) {
        return services.forecasts->hourlyForecast(point, token);
    });
}

void loadWithoutPoint(const SavedLocation& place, const WeatherServices& services,
                      std::stop_token stop, const PlaceLoader::Delivery& delivery) {
    // A load cancelled meanwhile asks for nothing more; its alerts only stop loading.
    auto alerts =
        stop.stop_requested()
            ? LoadResult<std::vector<WeatherAlert>>(WeatherError::cancelled())
            : requestOutcome([&] { return services.alerts->activeAlerts(place.coordinate, stop); });
    delivery.apply(applying(&LocationWeather::alerts, std::move(alerts)));
    delivery.finished();
}

} // namespace

std::shared_ptr<BackgroundTask> PlaceLoader::start(WorkerPool& pool, SavedLocation place,
                                                   WeatherServices services, Delivery delivery,
                                                   WorkerPool::Lane lane) {
    auto task = std::make_shared<BackgroundTask>();
    // The job carries the task's stop source, so cancelling the returned task reaches the five
    // later requests as well. It refers to the pool without owning it, so the pool must outlive
    // the job.
    pool.submit(
        task->stopSource(),
        [&pool, lane, stopSource = task->stopSource(), place = std::move(place),
         services = std::move(services), delivery = std::move(delivery)](std::stop_token stop) {
            // Only these two are marked now, as they are requested with or without a point; the
            // other four would have no request to end their loading if the point failed.
            delivery.apply([](LocationWeather& weather) {
                weather.point.isLoading = true;
                weather.alerts.isLoading = true;
            });
            auto point = requestOutcome(
                [&] { return services.forecasts->pointInfo(place.coordinate, stop); });
            const auto* fetched = std::get_if<Fetched<PointInfo>>(&point);
            if (fetched == nullptr) {
                delivery.apply(applying(&LocationWeather::point, point));
                loadWithoutPoint(place, services, stop, delivery);
                return;
            }
            if (stop.stop_requested()) {
                delivery.apply(applying(&LocationWeather::point, point));
                delivery.finished();
                return;
            }
            // The point and the loading flags of the four values that need it, as one change.
            delivery.apply([point = *fetched](LocationWeather& weather) {
                weather.point.apply(point);
                weather.observation.isLoading = true;
                weather.forecast.isLoading = true;
                weather.hourly.isLoading = true;
                weather.grid.isLoading = true;
            });
            // This only queues the requests, so the worker is free while they run; whichever of
            // them closes the last gap calls finished().
            startFollowingRequests(pool, lane, stopSource, place, services, fetched->value,
                                   delivery);
        },
        lane);
    return task;
}

} // namespace velmora
