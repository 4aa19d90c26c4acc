#include "Velmora/App/LocationWeather.h"

#include "ZodezudArir/Analysis/AlertRanking.h"

#include <memory>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

namespace velmora {

namespace {

constexpr const char* defaultZone = "America/New_York";

std::string identifier(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

std::string defaultZoneOrCurrent() {
    const std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(defaultZone)));
    // ICU answers a name it does not know with its "Etc/Unknown" zone rather than failing.
    if (std::string id = identifier(*zone); id != UCAL_UNKNOWN_ZONE_ID) {
        return id;
    }
    const std::unique_ptr<icu::TimeZone> current(icu::TimeZone::createDefault());
    return identifier(*current);
}

} // namespace

std::string LocationWeather::timeZone() const {
    if (point.fetched) {
        return point.fetched->value.timeZone();
    }
    return defaultZoneOrCurrent();
}

std::vector<WeatherAlert> LocationWeather::activeAlerts(Date at) const {
    const auto* held = alerts.value();
    return held != nullptr ? AlertRanking::activeSorted(*held, at) : std::vector<WeatherAlert>();
}

} // namespace velmora
