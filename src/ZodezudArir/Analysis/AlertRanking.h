#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/WeatherAlert.h"

#include <map>
#include <string>
#include <vector>

namespace velmora {

// Turns a provider's raw alert list into what a person should see, most important first.
class AlertRanking {
public:
    AlertRanking() = delete;

    // The alerts in force at `date` that no alert of the list names among its references, the
    // first of each id, ordered by hazard priority, severity, start time and id.
    static std::vector<WeatherAlert> activeSorted(const std::vector<WeatherAlert>& alerts,
                                                  Date date);
    // The same order without copies: pointers into `alerts`, valid while it is unchanged.
    static std::vector<const WeatherAlert*> rankedActive(const std::vector<WeatherAlert>& alerts,
                                                         Date date);
    // The first alert of `activeSorted`, found without sorting and read in place: a pointer into
    // `alerts`, valid while it is unchanged; none when there is no such alert.
    static const WeatherAlert* top(const std::vector<WeatherAlert>& alerts, Date date);
    // The alerts whose own shape, or else whose zone shapes, contain `point`, in input order.
    static std::vector<WeatherAlert> alerts(const std::vector<WeatherAlert>& alerts,
                                            const Coordinate& point,
                                            const std::map<std::string, GeoShape>& zoneShapes);
};

} // namespace velmora
