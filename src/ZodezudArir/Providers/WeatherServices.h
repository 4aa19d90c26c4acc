#pragma once

#include "ZodezudArir/Providers/AlertProviding.h"
#include "ZodezudArir/Providers/ForecastProviding.h"
#include "ZodezudArir/Providers/RadarProviding.h"
#include "ZodezudArir/Providers/StormReportProviding.h"

#include <memory>

namespace velmora {

class HTTPClient;

// One provider for each role, and whether they are the built-in sample scenario. Copies share the
// providers, which are immutable; a load keeps the copy it started with.
struct WeatherServices {
    std::shared_ptr<const ForecastProviding> forecasts;
    std::shared_ptr<const AlertProviding> alerts;
    std::shared_ptr<const RadarProviding> radar;
    std::shared_ptr<const StormReportProviding> stormReports;
    bool isSample = false;

    // The NWS service in the forecast, alert and storm-report roles and the NCEP radar, over the
    // one shared client.
    static WeatherServices live(std::shared_ptr<HTTPClient> client);
};

} // namespace velmora
