#pragma once

#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/StormReport.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reads the fixed-column layout in which Local Storm Report products list their reports: an
// entry of two lines (time, event, location, position; date, magnitude, county, state, source)
// followed by free-text remark lines. Whatever does not fit the layout is skipped; nothing here
// fails or keeps state. Columns count user-perceived characters, not bytes.
namespace velmora::StormReportParser {

// The reports of one product text, in the order of their entries. `office` and `issued` are
// copied into every report.
std::vector<StormReport> parse(std::string_view text, std::string_view office,
                               std::optional<Date> issued);

// The IANA identifier of the zone that the product's issue-time line ("0815 AM EST THU ...")
// names within the first 20 lines, as a fixed offset from UTC; "America/New_York" (with its
// daylight-saving rules) when none of them names a known zone.
std::string timeZone(const std::vector<std::string_view>& lines);

// True when the line begins with a time such as "0730 AM" or "1015 PM".
bool isEntryStart(std::string_view line);

// One entry from its two fixed-column lines and its trimmed remark lines; none when the event,
// the location, the time or the date cannot be read.
std::optional<StormReport> entry(std::string_view line1, std::string_view line2,
                                 const std::vector<std::string>& remarks, std::string_view zone,
                                 std::string_view office, std::optional<Date> issued);

// A local time ("0730 AM") on a date ("01/09/2025") in the zone `zone`; none when either text
// cannot be read or the hour or minute is out of range.
std::optional<Date> timestamp(std::string_view time, std::string_view date, std::string_view zone);

// The characters of `line` from column `first` up to, not including, column `end` (or to the end
// of the line), trimmed of spaces and tabs; empty when the line ends before `first`.
std::string column(std::string_view line, std::size_t first,
                   std::optional<std::size_t> end = std::nullopt);

} // namespace velmora::StormReportParser
