#pragma once

#include "ZodezudArir/Models/Coordinate.h"
#include "ZodezudArir/Models/Date.h"

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// One entry of a Local Storm Report product, its texts kept as the product writes them.
struct StormReport {
    enum class MagnitudeKind { measured, estimated, unknown };

    Date time{};
    std::string event{};
    std::string location{};
    std::optional<std::string> county{};
    std::optional<std::string> state{};
    std::optional<Coordinate> coordinate{};
    // In `magnitudeUnit`, not converted.
    std::optional<double> magnitude{};
    std::optional<std::string> magnitudeUnit{};
    std::optional<MagnitudeKind> magnitudeKind{};
    std::optional<std::string> source{};
    std::optional<std::string> remarks{};
    // The issuing office, such as "BUF".
    std::string office{};
    std::optional<Date> productIssued{};

    // "office|unix seconds|event|location|magnitude": the identity of lists and map markers.
    std::string id() const;
    // True when the event names snow or sleet, in any letter case.
    bool isSnow() const;
    // The snowfall in mm of a snow report measured in inches; none otherwise.
    std::optional<double> snowfallMM() const;

    bool operator==(const StormReport&) const = default;

    std::size_t hash() const;
};

// "M", "E" or "U".
std::string_view rawValue(StormReport::MagnitudeKind kind);
std::optional<StormReport::MagnitudeKind> magnitudeKindFromRaw(std::string_view text);

void to_json(nlohmann::json& json, const StormReport& report);
void from_json(const nlohmann::json& json, StormReport& report);

} // namespace velmora

template <> struct std::hash<velmora::StormReport> {
    std::size_t operator()(const velmora::StormReport& report) const { return report.hash(); }
};
