#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/DateInterval.h"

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

// The readers of the NWS documents' time texts.
namespace DateCoding {

// An RFC 3339 internet date-time with "Z" or a "+hh:mm" offset, with or without a fraction of a
// second (2024-01-15T14:51:00Z, 2024-01-15T14:51:00.250-05:00). None for an absent or empty
// text and for every other form.
std::optional<Date> date(std::optional<std::string_view> text);

// An ISO 8601 duration P[nW][nD][T[nH][nM][nS]] in seconds; designators may repeat and come in
// any order. None for years, months, misplaced designators and numbers without a designator.
std::optional<double> duration(std::string_view text);

// The NWS valid time "start/duration" (2024-01-15T06:00:00+00:00/PT3H); none unless both parts
// read and the duration is longer than zero.
std::optional<DateInterval> validTime(std::string_view text);

} // namespace DateCoding

} // namespace velmora
