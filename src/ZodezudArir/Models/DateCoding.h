#pragma once

#include "ZodezudArir/Models/Date.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The data-file form of a date: written as a JSON number of seconds since 2001-01-01 00:00 UTC,
// read as such a number or as an ISO 8601 internet date-time text (with or without fractional
// seconds).
void to_json(nlohmann::json& json, const Date& date);
void from_json(const nlohmann::json& json, Date& date);

// Reads "2025-01-15T14:30:00Z", "2025-01-15T09:30:00-05:00" or "2025-01-15T14:30:00.250Z".
std::optional<Date> dateFromInternetDateTime(std::string_view text);

// Writes `date` in UTC as "2025-01-15T14:30:00Z", or with `withMilliseconds` as
// "2025-01-15T14:30:00.250Z"; what is smaller is cut off, not rounded.
std::string internetDateTime(Date date, bool withMilliseconds = false);

} // namespace velmora
