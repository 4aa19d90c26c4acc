#include "Velmora/Map/MapTimeZone.h"

#include "Velmora/App/LocationWeather.h"

namespace velmora {

const std::string& mapTimeZone() {
    // A place that has loaded nothing yet is shown in exactly this zone.
    static const std::string zone = LocationWeather().timeZone();
    return zone;
}

} // namespace velmora
