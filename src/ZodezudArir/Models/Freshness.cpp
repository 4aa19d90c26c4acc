/*
 * Converts an age class to its number, back from a number, and to its display label.
 */
#include "ZodezudArir/Models/Freshness.h"

namespace velmora {

int rawValue(Freshness freshness) {
    return static_cast<int>(freshness);
}

// Cases are matched one by one instead of cast, so a number such as 3 or -1 gives none.
std::optional<Freshness> freshnessFromRaw(int rawValue) {
    switch (rawValue) {
    case 0:
        return Freshness::fresh;
    case 1:
        return Freshness::aging;
    case 2:
        return Freshness::stale;
    default:
        return std::nullopt;
    }
}

std::string_view label(Freshness freshness) {
    switch (freshness) {
    case Freshness::fresh:
        return "Current";
    case Freshness::aging:
        return "Aging";
    case Freshness::stale:
        return "Stale";
    }
    return "Current";
}

} // namespace velmora
