#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// The age class of a shown value; ordered from fresh to stale.
enum class Freshness { fresh = 0, aging = 1, stale = 2 };

int rawValue(Freshness freshness);
std::optional<Freshness> freshnessFromRaw(int rawValue);
std::string_view label(Freshness freshness);

} // namespace velmora
