#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Fetched.h"
#include "ZodezudArir/Models/GeoShape.h"
#include "ZodezudArir/Models/WeatherAlert.h"

#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace velmora {

// Active alerts and alert-zone outlines, unranked and unfiltered. Every operation blocks, and
// throws WeatherError or, when `stop` is triggered, CancellationError.
class AlertProviding {
public:
    virtual ~AlertProviding() = default;

    virtual Fetched<std::vector<WeatherAlert>> activeAlerts(const Coordinate& point,
                                                            std::stop_token stop) const = 0;
    // `areas` are two-letter state and marine area codes such as "NY" or "LE".
    virtual Fetched<std::vector<WeatherAlert>> activeAlerts(const std::vector<std::string>& areas,
                                                            std::stop_token stop) const = 0;
    // Absent when the zone has no usable outline or the address is not one this provider serves.
    virtual std::optional<GeoShape> zoneShape(const std::string& zoneURL,
                                              std::stop_token stop) const = 0;
};

} // namespace velmora
