#pragma once

#include <optional>
#include <string_view>

namespace velmora {

// Where a shown feels-like temperature comes from.
enum class FeelsLikeBasis {
    reportedWindChill,
    reportedHeatIndex,
    calculatedWindChill,
    calculatedHeatIndex,
    airTemperature
};

std::string_view rawValue(FeelsLikeBasis basis);
std::optional<FeelsLikeBasis> feelsLikeBasisFromRaw(std::string_view text);
// The explanation shown beside the value.
std::string_view label(FeelsLikeBasis basis);
// True when the value was computed here rather than reported by the station.
bool isCalculated(FeelsLikeBasis basis);

} // namespace velmora
