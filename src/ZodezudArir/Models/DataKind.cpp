/*
 * Keeps the timing numbers of every data kind in one table and sorts the age of a value into a
 * freshness class by them. The public accessors each read one field of the same entry.
 */
#include "ZodezudArir/Models/DataKind.h"

namespace velmora {

namespace {

struct KindTimes {
    FreshnessThresholds thresholds;
    double refreshInterval;
    double cacheMaxAge;
};

KindTimes times(DataKind kind) {
    switch (kind) {
    case DataKind::observation:
        return {{4500, 9000}, 600, 540};
    case DataKind::forecast:
        return {{21600, 43200}, 1800, 1500};
    case DataKind::alerts:
        return {{300, 900}, 120, 108};
    case DataKind::radar:
        return {{720, 1800}, 120, 108};
    case DataKind::stormReports:
        return {{1800, 10800}, 900, 810};
    }
    return {{4500, 9000}, 600, 540};
}

} // namespace

FreshnessThresholds thresholds(DataKind kind) {
    return times(kind).thresholds;
}

double refreshInterval(DataKind kind) {
    return times(kind).refreshInterval;
}

double cacheMaxAge(DataKind kind) {
    return times(kind).cacheMaxAge;
}

Freshness freshness(DataKind kind, Date date, Date now) {
    const double age = now - date;
    const auto limits = thresholds(kind);
    // The stale limit has to be tested first, since a stale age also passes the aging limit:
    // alerts aged 900 seconds exceed both 300 and 900.
    if (age >= limits.stale) {
        return Freshness::stale;
    }
    if (age >= limits.aging) {
        return Freshness::aging;
    }
    return Freshness::fresh;
}

} // namespace velmora
