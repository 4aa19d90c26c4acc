/*
 * Checks time zone names against ICU's data and falls back to the device's zone. Both public
 * questions go through one lookup, so they agree on which names are known.
 */
#include "ZodezudArir/Models/TimeZones.h"

#include <memory>
#include <optional>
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

// Returns the zone's own identifier, which may differ from the name given: ICU turns "GMT+5" into
// "GMT+05:00".
std::optional<std::string> knownIdentifier(std::string_view name) {
    const std::unique_ptr<icu::TimeZone> zone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
            icu::StringPiece(name.data(), static_cast<int32_t>(name.size())))));
    if (!zone) {
        return std::nullopt;
    }
    std::string id = identifier(*zone);
    if (id == UCAL_UNKNOWN_ZONE_ID) {
        return std::nullopt;
    }
    return id;
}

} // namespace

bool TimeZones::isKnown(std::string_view name) {
    return knownIdentifier(name).has_value();
}

std::string TimeZones::knownOrDevice(std::string_view name) {
    if (auto known = knownIdentifier(name)) {
        return std::move(*known);
    }
    // Asked for on each fallback, not cached here.
    const std::unique_ptr<icu::TimeZone> device(icu::TimeZone::createDefault());
    return identifier(*device);
}

} // namespace velmora
