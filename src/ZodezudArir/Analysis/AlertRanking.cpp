#include "ZodezudArir/Analysis/AlertRanking.h"

#include "ZodezudArir/Models/UnicodeText.h"

#include <algorithm>
#include <compare>
#include <deque>
#include <functional>
#include <string_view>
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

// Ids are compared canonically; a plain ASCII id is its own canonical form, so only the rare
// others are normalised, into storage whose texts stay in place while views point at them.
class CanonicalIDs {
public:
    std::string_view of(const std::string& id) {
        if (std::all_of(id.begin(), id.end(), [](unsigned char c) { return c < 0x80; })) {
            return id;
        }
        return normalised_.emplace_back(UnicodeText::canonical(id));
    }

private:
    std::deque<std::string> normalised_;
};

struct Ranked {
    const WeatherAlert* alert;
    std::string_view id;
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

// The alerts in force that nothing supersedes, the first of each id, in input order.
std::vector<Ranked> activeUnsorted(const std::vector<WeatherAlert>& alerts, Date date,
                                   CanonicalIDs& ids) {
    // Inactive alerts count too: a cancellation hides the alert it names.
    std::unordered_set<std::string_view> superseded;
    for (const auto& alert : alerts) {
        for (const auto& reference : alert.references) {
            superseded.insert(ids.of(reference));
        }
    }
    std::vector<Ranked> kept;
    kept.reserve(alerts.size());
    std::unordered_set<std::string_view> keptIDs;
    keptIDs.reserve(alerts.size());
    // A collection repeats a few dozen event names thousands of times.
    std::unordered_map<std::string_view, int> priorities;
    const auto priorityOf = [&priorities](const std::string& event) {
        const auto [entry, isNew] = priorities.try_emplace(event, 0);
        if (isNew) {
            entry->second = HazardStyle::forEvent(event).priority;
        }
        return entry->second;
    };
    for (const auto& alert : alerts) {
        if (!alert.isActive(date)) {
            continue;
        }
        const std::string_view id = ids.of(alert.id);
        if (superseded.contains(id) || !keptIDs.insert(id).second) {
            continue;
        }
        kept.push_back(
            {&alert, id, priorityOf(alert.event), severityRank(alert.severity), startTime(alert)});
    }
    return kept;
}

// Ties are broken by id, so a large sort reads ids all the time: read from the alerts, spread
// over many megabytes, they miss the cache; packed side by side they stay in it.
void packIDs(std::vector<Ranked>& kept, std::string& packed) {
    std::size_t length = 0;
    for (const auto& entry : kept) {
        length += entry.id.size();
    }
    packed.reserve(length);
    for (auto& entry : kept) {
        const std::size_t offset = packed.size();
        packed.append(entry.id);
        entry.id = std::string_view(packed).substr(offset, entry.id.size());
    }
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

std::vector<const WeatherAlert*> AlertRanking::rankedActive(const std::vector<WeatherAlert>& alerts,
                                                            Date date) {
    CanonicalIDs ids;
    std::vector<Ranked> kept = activeUnsorted(alerts, date, ids);
    std::string packed;
    packIDs(kept, packed);
    std::sort(kept.begin(), kept.end(), ranksBefore);
    std::vector<const WeatherAlert*> ranked;
    ranked.reserve(kept.size());
    for (const auto& entry : kept) {
        ranked.push_back(entry.alert);
    }
    return ranked;
}

std::vector<WeatherAlert> AlertRanking::activeSorted(const std::vector<WeatherAlert>& alerts,
                                                     Date date) {
    std::vector<WeatherAlert> sorted;
    for (const WeatherAlert* alert : rankedActive(alerts, date)) {
        sorted.push_back(*alert);
    }
    return sorted;
}

const WeatherAlert* AlertRanking::top(const std::vector<WeatherAlert>& alerts, Date date) {
    CanonicalIDs ids;
    const std::vector<Ranked> kept = activeUnsorted(alerts, date, ids);
    const auto first = std::min_element(kept.begin(), kept.end(), ranksBefore);
    return first != kept.end() ? first->alert : nullptr;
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
