#include "ZodezudArir/Analysis/AlertRanking.h"

#include "ZodezudArir/Models/UnicodeText.h"

#include <algorithm>
#include <compare>
#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace velmora {

namespace {

// Smaller is more severe; any other text, the empty one included, ranks after "Unknown".
int severityRank(const std::string& severity) {
    static const std::unordered_map<std::string, int> severityOrder = {
        {"Extreme", 0}, {"Severe", 1}, {"Moderate", 2}, {"Minor", 3}, {"Unknown", 4}};
    const auto rank = severityOrder.find(severity);
    return rank == severityOrder.end() ? 5 : rank->second;
}

Date startTime(const WeatherAlert& alert) {
    return alert.onset.value_or(alert.effective.value_or(Date::distantPast()));
}

struct Ranked {
    const WeatherAlert* alert;
    std::string id;
    int priority;
    int severity;
    Date start;
};

// A strict total order once ids are unique; weak_order keeps it one even for a NaN time.
bool ranksBefore(const Ranked& a, const Ranked& b) {
    if (a.priority != b.priority) {
        return a.priority < b.priority;
    }
    if (a.severity != b.severity) {
        return a.severity < b.severity;
    }
    const auto byStart =
        std::weak_order(a.start.secondsSinceReferenceDate(), b.start.secondsSinceReferenceDate());
    if (byStart != 0) {
        return byStart < 0;
    }
    return a.id < b.id;
}

bool shapeContains(const std::map<std::string, GeoShape>& zoneShapes, const std::string& zone,
                   const Coordinate& point) {
    const auto shape = zoneShapes.find(zone);
    return shape != zoneShapes.end() && shape->second.contains(point);
}

bool covers(const WeatherAlert& alert, const Coordinate& point,
            const std::map<std::string, GeoShape>& zoneShapes) {
    // A usable shape of the alert's own decides alone.
    if (alert.geometry && !alert.geometry->isEmpty()) {
        return alert.geometry->contains(point);
    }
    return std::any_of(
        alert.affectedZones.begin(), alert.affectedZones.end(),
        [&](const std::string& zone) { return shapeContains(zoneShapes, zone, point); });
}

} // namespace

std::vector<WeatherAlert> AlertRanking::activeSorted(const std::vector<WeatherAlert>& alerts,
                                                     Date date) {
    // Inactive alerts count too: a cancellation hides the alert it names. Canonically
    // equivalent identifiers are the same identifier.
    std::unordered_set<std::string> superseded;
    for (const auto& alert : alerts) {
        for (const auto& reference : alert.references) {
            superseded.insert(UnicodeText::canonical(reference));
        }
    }

    std::vector<Ranked> kept;
    std::unordered_set<std::string> keptIDs;
    for (const auto& alert : alerts) {
        if (!alert.isActive(date)) {
            continue;
        }
        std::string id = UnicodeText::canonical(alert.id);
        if (superseded.contains(id) || !keptIDs.insert(id).second) {
            continue;
        }
        const HazardStyle hazard = alert.hazard();
        kept.push_back({&alert, std::move(id), hazard.priority, severityRank(alert.severity),
                        startTime(alert)});
    }
    std::sort(kept.begin(), kept.end(), ranksBefore);

    std::vector<WeatherAlert> sorted;
    sorted.reserve(kept.size());
    for (const auto& ranked : kept) {
        sorted.push_back(*ranked.alert);
    }
    return sorted;
}

std::optional<WeatherAlert> AlertRanking::top(const std::vector<WeatherAlert>& alerts, Date date) {
    auto sorted = activeSorted(alerts, date);
    if (sorted.empty()) {
        return std::nullopt;
    }
    return std::move(sorted.front());
}

std::vector<WeatherAlert> AlertRanking::alerts(const std::vector<WeatherAlert>& alerts,
                                               const Coordinate& point,
                                               const std::map<std::string, GeoShape>& zoneShapes) {
    std::vector<WeatherAlert> covering;
    for (const auto& alert : alerts) {
        if (covers(alert, point, zoneShapes)) {
            covering.push_back(alert);
        }
    }
    return covering;
}

} // namespace velmora
