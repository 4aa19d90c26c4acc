#include "Velmora/Pages/LakeEffect/PageTimeZone.h"

#include "Velmora/App/LocationWeather.h"

namespace velmora {

// A place without a point already falls back exactly this way.
std::string pageTimeZone() {
    static const std::string zone = LocationWeather().timeZone();
    return zone;
}

} // namespace velmora
