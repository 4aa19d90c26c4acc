#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string_view>

namespace velmora {

// Where a shown value came from; stored by its raw text in journal snapshots.
enum class DataSource { nws, ncep, sample };

std::string_view rawValue(DataSource source);
std::optional<DataSource> dataSourceFromRaw(std::string_view text);
std::string_view attribution(DataSource source);

void to_json(nlohmann::json& json, DataSource source);
void from_json(const nlohmann::json& json, DataSource& source);

} // namespace velmora
