#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace velmora {

// The NWS metadata of one point: the office and grid cell that serve it, the addresses of its
// weather documents, its time zone and nearest city. Every later request for a place goes to
// the addresses held here. URLs are kept as their absolute text.
struct PointInfo {
    std::string office{};
    std::int64_t gridX = 0;
    std::int64_t gridY = 0;
    std::string forecastURL{};
    std::string hourlyForecastURL{};
    std::string gridDataURL{};
    std::string stationsURL{};
    std::optional<std::string> forecastZoneURL{};
    std::optional<std::string> countyZoneURL{};
    std::string timeZoneIdentifier{};
    std::optional<std::string> city{};
    std::optional<std::string> state{};

    // The IANA identifier of the point's zone; the device's current zone when no zone bears
    // `timeZoneIdentifier`.
    std::string timeZone() const;
    // "City, ST", or the city alone without a state; none without a city.
    std::optional<std::string> placeName() const;

    bool operator==(const PointInfo&) const = default;

    std::size_t hash() const;
};

void to_json(nlohmann::json& json, const PointInfo& point);
void from_json(const nlohmann::json& json, PointInfo& point);

} // namespace velmora

template <> struct std::hash<velmora::PointInfo> {
    std::size_t operator()(const velmora::PointInfo& point) const { return point.hash(); }
};
