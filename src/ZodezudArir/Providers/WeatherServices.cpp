#include "ZodezudArir/Providers/WeatherServices.h"

#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Providers/NCEPRadarService.h"
#include "ZodezudArir/Providers/NWSService.h"
#include "ZodezudArir/Sample/SampleWeatherService.h"

#include <utility>

namespace velmora {

WeatherServices WeatherServices::live(std::shared_ptr<HTTPClient> client) {
    const auto nws = std::make_shared<const NWSService>(client);
    return WeatherServices{nws, nws, std::make_shared<const NCEPRadarService>(std::move(client)),
                           nws, false};
}

WeatherServices WeatherServices::sample(Date now) {
    const auto scenario = std::make_shared<const SampleWeatherService>(now);
    return WeatherServices{scenario, scenario, scenario, scenario, true};
}

} // namespace velmora
