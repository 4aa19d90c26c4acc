/*
 * Keeps one time stamp per text key and compares its age with the refresh interval for that kind
 * of data. A place has two keys built from its id and a shared kind has one fixed word, so all of
 * them fit in one map. A caller asks whether something is due and stamps it as the load starts;
 * takeIfDue does both in one step.
 */
#include "Velmora/App/RefreshSchedule.h"

#include "ZodezudArir/Models/DataKind.h"

namespace velmora {

namespace {

std::string observationKey(const Uuid& id) {
    return "loc-obs-" + id.uuidString();
}

std::string alertsKey(const Uuid& id) {
    return "loc-alerts-" + id.uuidString();
}

std::string key(RefreshSchedule::Shared kind) {
    switch (kind) {
    case RefreshSchedule::Shared::regionalAlerts:
        return "regional-alerts";
    case RefreshSchedule::Shared::stormReports:
        return "storm-reports";
    case RefreshSchedule::Shared::radar:
        return "radar";
    case RefreshSchedule::Shared::regional:
        return "regional";
    }
    // Reached only by a value outside the enumeration, which is treated as regional here and in
    // interval() alike.
    return "regional";
}

double interval(RefreshSchedule::Shared kind) {
    switch (kind) {
    case RefreshSchedule::Shared::regionalAlerts:
        return refreshInterval(DataKind::alerts);
    case RefreshSchedule::Shared::stormReports:
        return refreshInterval(DataKind::stormReports);
    case RefreshSchedule::Shared::radar:
        return refreshInterval(DataKind::radar);
    case RefreshSchedule::Shared::regional:
        return refreshInterval(DataKind::observation);
    }
    return refreshInterval(DataKind::observation);
}

} // namespace

// A key without a stamp is due at once. With an interval of 120 s, a stamp made at 1000 s is due
// from 1120 s on.
bool RefreshSchedule::isDue(const std::string& key, Date now, double interval) const {
    const auto stamp = stamps_.find(key);
    return stamp == stamps_.end() || now - stamp->second >= interval;
}

bool RefreshSchedule::isPlaceDue(const Uuid& place, Date now) const {
    return isDue(observationKey(place), now, refreshInterval(DataKind::observation)) ||
           isDue(alertsKey(place), now, refreshInterval(DataKind::alerts));
}

void RefreshSchedule::stampPlace(const Uuid& place, Date now) {
    stamps_[observationKey(place)] = now;
    stamps_[alertsKey(place)] = now;
}

bool RefreshSchedule::isDue(Shared kind, Date now) const {
    return isDue(key(kind), now, interval(kind));
}

void RefreshSchedule::stamp(Shared kind, Date now) {
    stamps_[key(kind)] = now;
}

// The stamp is written before the caller starts its load, so a second call within the interval
// returns false even while that load still runs.
bool RefreshSchedule::takeIfDue(Shared kind, Date now) {
    if (!isDue(kind, now)) {
        return false;
    }
    stamp(kind, now);
    return true;
}

} // namespace velmora
