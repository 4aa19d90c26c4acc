#pragma once

#include "Velmora/App/LocationWeather.h"
#include "Velmora/Work/WorkerPool.h"
#include "ZodezudArir/Models/SavedLocation.h"
#include "ZodezudArir/Providers/WeatherServices.h"

#include <functional>
#include <memory>

namespace velmora {

class BackgroundTask;

// The load of one saved place, on workers: the point first and alone, since four of the other
// five requests need it, then alerts, observation, grid, forecast and hourly at once. Without a
// point only the alerts are asked for; a cancelled load starts no further request. Results are
// handed on in a fixed order (a result ready early waits for those before it), so the place's
// values change state in the same order on every load. Every request of the load runs in one lane
// of the pool.
class PlaceLoader {
public:
    // A change of the place's weather.
    using Change = std::function<void(LocationWeather&)>;

    // Both are called from workers, in order, and must hand their work to the GUI thread.
    struct Delivery {
        std::function<void(Change)> apply;
        std::function<void()> finished;
    };

    static std::shared_ptr<BackgroundTask> start(WorkerPool& pool, SavedLocation place,
                                                 WeatherServices services, Delivery delivery,
                                                 WorkerPool::Lane lane);
};

} // namespace velmora
