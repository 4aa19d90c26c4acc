#include "ZodezudArir/Models/TimeZones.h"

#include <memory>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>

namespace velmora {

namespace {

std::string identifier(const icu::TimeZone& zone) {
    icu::UnicodeString id;
    zone.getID(id);
    std::string text;
    id.toUTF8String(text);
    return text;
}

} // namespace

bool TimeZones::isKnown(std::string_view name) {
    const std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
            icu::StringPiece(name.data(), static_cast<int32_t>(name.size())))));
    return zone && identifier(*zone) != UCAL_UNKNOWN_ZONE_ID;
}

std::string TimeZones::regionOrDevice() {
    if (isKnown(region)) {
        return std::string(region);
    }
    const std::unique_ptr<icu::TimeZone> device(icu::TimeZone::createDefault());
    return identifier(*device);
}

} // namespace velmora
