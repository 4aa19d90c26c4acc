#pragma once

#include "Velmora/App/RegionalWeather.h"
#include "Velmora/Work/LoadResult.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/StormReport.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#include "ZodezudArir/Providers/WeatherServices.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmora {

class BackgroundTask;
class WorkerPool;

// The loads of regional data on workers: the regional alert list, the zone outlines, the storm
// reports and the built-in regional places. Every callback is called from a worker and must hand
// its work to the GUI thread; none of them touches the model directly.
class RegionalLoader {
public:
    explicit RegionalLoader(WorkerPool& pool) : pool_(pool) {}

    void loadAlerts(WeatherServices services, std::vector<std::string> areas,
                    std::function<void(LoadResult<std::vector<WeatherAlert>>)> deliver) const;
    // At most 4 outline requests in flight; an outline that fails or is empty is left out.
    void loadZoneShapes(WeatherServices services, std::vector<std::string> addresses,
                        std::function<void(std::string, GeoShape)> deliver) const;
    void loadStormReports(WeatherServices services, std::string office, Date since,
                          std::function<void(LoadResult<std::vector<StormReport>>)> deliver) const;
    // At most 4 places at once, each handed on as soon as it is loaded; once the returned task is
    // cancelled no further place starts. `finished` follows the last place.
    std::shared_ptr<BackgroundTask>
    loadPlaces(WeatherServices services, std::function<void(std::string, RegionalWeather)> deliver,
               std::function<void()> finished) const;

private:
    WorkerPool& pool_;
};

} // namespace velmora
