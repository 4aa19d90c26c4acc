/*
 * Wires up the live providers: one NWSService object fills three roles, and it receives the client
 * before the radar service takes over the last reference.
 */
#include "ZodezudArir/Providers/WeatherServices.h"

#include "ZodezudArir/Networking/HTTPClient.h"
#include "ZodezudArir/Providers/NCEPRadarService.h"
#include "ZodezudArir/Providers/NWSService.h"

#include <utility>

namespace velmora {

WeatherServices WeatherServices::live(std::shared_ptr<HTTPClient> client) {
    const auto nws = std::make_shared<const NWSService>(client);
    return WeatherServices{nws, nws, std::make_shared<const NCEPRadarService>(std::move(client)),
                           nws, false};
}

} // namespace velmora
