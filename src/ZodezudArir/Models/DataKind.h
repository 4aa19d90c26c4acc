#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Freshness.h"

#include <array>

namespace velmora {

// A kind of official data; it fixes the refresh interval, the cache age and the ages at
// which a shown value is called aging and stale.
enum class DataKind { observation, forecast, alerts, radar, stormReports };

inline constexpr std::array<DataKind, 5> allDataKinds = {DataKind::observation, DataKind::forecast,
                                                         DataKind::alerts, DataKind::radar,
                                                         DataKind::stormReports};

// Ages in seconds from which a value is aging, resp. stale.
struct FreshnessThresholds {
    double aging = 0;
    double stale = 0;
};

FreshnessThresholds thresholds(DataKind kind);
double refreshInterval(DataKind kind);
// Always shorter than the refresh interval, so a refresh one interval later reaches the network.
double cacheMaxAge(DataKind kind);
// A date in the future is fresh; each threshold itself already counts for the older class.
Freshness freshness(DataKind kind, Date date, Date now);

} // namespace velmora
