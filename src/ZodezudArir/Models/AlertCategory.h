#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace velmora {

// The five groups of alert event names, ordered by raw value (`<` compares raw values).
enum class AlertCategory { warning = 0, watch = 1, advisory = 2, statement = 3, other = 4 };

inline constexpr std::array<AlertCategory, 5> allAlertCategories = {
    AlertCategory::warning, AlertCategory::watch, AlertCategory::advisory, AlertCategory::statement,
    AlertCategory::other};

int rawValue(AlertCategory category);
std::optional<AlertCategory> alertCategoryFromRaw(std::int64_t raw);
// The alerts page's section title, such as "Warnings".
std::string_view title(AlertCategory category);
// The category named by the end of an NWS event name, in any letter case.
AlertCategory alertCategoryFromEvent(std::string_view event);

void to_json(nlohmann::json& json, AlertCategory category);
void from_json(const nlohmann::json& json, AlertCategory& category);

} // namespace velmora
