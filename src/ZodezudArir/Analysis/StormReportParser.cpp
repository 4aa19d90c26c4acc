#include "ZodezudArir/Analysis/StormReportParser.h"

#include "ZodezudArir/Models/DecimalText.h"
#include "ZodezudArir/Models/TimeZones.h"
#include "ZodezudArir/Models/UnicodeText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <unicode/timezone.h>
#include <unicode/ucal.h>
#include <unicode/unistr.h>
#include <utility>

namespace velmora::StormReportParser {
namespace {

constexpr std::size_t zoneLineSearchLimit = 20;

// IANA's fixed-offset zones count hours west of Greenwich as positive: Etc/GMT+5 is UTC-5.
struct ZoneAbbreviation {
    std::string_view abbreviation;
    std::string_view zone;
};
constexpr std::array<ZoneAbbreviation, 13> zoneAbbreviations{{
    {"EST", "Etc/GMT+5"},
    {"EDT", "Etc/GMT+4"},
    {"CST", "Etc/GMT+6"},
    {"CDT", "Etc/GMT+5"},
    {"MST", "Etc/GMT+7"},
    {"MDT", "Etc/GMT+6"},
    {"PST", "Etc/GMT+8"},
    {"PDT", "Etc/GMT+7"},
    {"AKST", "Etc/GMT+9"},
    {"AKDT", "Etc/GMT+8"},
    {"HST", "Etc/GMT+10"},
    {"UTC", "Etc/UTC"},
    {"GMT", "Etc/GMT"},
}};

// Dates farther than this from 1970 lie outside the range ICU's calendars and zones handle.
constexpr double calendarLimitSeconds = 1.8e14;
// Larger date fields would overflow the day arithmetic; no calendar reaches them anyway.
constexpr std::int64_t dateFieldLimit = 100'000'000'000;

icu::StringPiece piece(std::string_view text) {
    return {text.data(), static_cast<int32_t>(text.size())};
}

// The non-empty pieces of `text` between the characters equal to the one-character `separator`.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t pieceStart = 0;
    std::size_t offset = 0;
    for (const auto character : UnicodeText::characters(text)) {
        if (character == separator) {
            if (offset > pieceStart) {
                pieces.push_back(text.substr(pieceStart, offset - pieceStart));
            }
            pieceStart = offset + character.size();
        }
        offset += character.size();
    }
    if (offset > pieceStart) {
        pieces.push_back(text.substr(pieceStart, offset - pieceStart));
    }
    return pieces;
}

// The first space-separated word and, when more follows its space, the rest after that space.
std::pair<std::optional<std::string_view>, std::optional<std::string_view>>
splitAtFirstSpace(std::string_view text) {
    const auto chars = UnicodeText::characters(text);
    std::size_t index = 0;
    std::size_t offset = 0;
    for (; index < chars.size() && chars[index] == " "; ++index) {
        offset += chars[index].size();
    }
    if (index == chars.size()) {
        return {};
    }
    const std::size_t wordStart = offset;
    for (; index < chars.size() && chars[index] != " "; ++index) {
        offset += chars[index].size();
    }
    const std::string_view word = text.substr(wordStart, offset - wordStart);
    if (offset + 1 >= text.size()) {
        return {word, std::nullopt};
    }
    return {word, text.substr(offset + 1)};
}

std::pair<std::string_view, std::string_view> splitLastCharacter(std::string_view word) {
    const auto chars = UnicodeText::characters(word);
    const std::string_view last = chars.empty() ? std::string_view() : chars.back();
    return {word.substr(0, word.size() - last.size()), last};
}

bool isASCIIDigit(char byte) {
    return byte >= '0' && byte <= '9';
}

// The text after an optional sign, and the text to hand to from_chars (which takes "-" only).
std::pair<std::string_view, std::string_view> unsignedPart(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        return {text.substr(1), text.substr(1)};
    }
    if (!text.empty() && text.front() == '-') {
        return {text.substr(1), text};
    }
    return {text, text};
}

// Plain decimals only: an optional sign, digits and at most one point (no exponents, no
// "NAN" or "INF", which products misuse for missing values).
std::optional<double> decimalNumber(std::string_view text) {
    const auto [body, convertible] = unsignedPart(text);
    const auto digits = std::count_if(body.begin(), body.end(), isASCIIDigit);
    const auto points = std::count(body.begin(), body.end(), '.');
    if (digits == 0 || points > 1 || digits + points != static_cast<std::ptrdiff_t>(body.size())) {
        return std::nullopt;
    }
    return DecimalText::number(convertible, std::chars_format::fixed);
}

// An optional sign followed by decimal digits, nothing else.
std::optional<std::int64_t> decimalInteger(std::string_view text) {
    const auto [digits, convertible] = unsignedPart(text);
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), isASCIIDigit)) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const char* last = convertible.data() + convertible.size();
    const auto [end, error] = std::from_chars(convertible.data(), last, value);
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// Days from 1970-01-01 to the first of a month of the proleptic Gregorian calendar.
std::int64_t daysToFirstOfMonth(std::int64_t year, std::int64_t month) {
    const std::int64_t shiftedYear = month <= 2 ? year - 1 : year;
    const std::int64_t era = floorDivide(shiftedYear, 400);
    const std::int64_t yearOfEra = shiftedYear - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Seconds from 1970 of a wall-clock time read as UTC. A month or day beyond its range carries
// into the next year or month, as a lenient calendar does.
std::optional<double> wallClockSeconds(std::int64_t year, std::int64_t month, std::int64_t day,
                                       std::int64_t hour, std::int64_t minute) {
    for (const auto field : {year, month, day}) {
        if (field > dateFieldLimit || field < -dateFieldLimit) {
            return std::nullopt;
        }
    }
    const std::int64_t carriedYears = floorDivide(month - 1, 12);
    const std::int64_t monthOfYear = month - 1 - carriedYears * 12 + 1;
    const std::int64_t days = daysToFirstOfMonth(year + carriedYears, monthOfYear) + (day - 1);
    const double seconds =
        static_cast<double>(days) * 86400.0 + static_cast<double>(hour * 3600 + minute * 60);
    if (seconds > calendarLimitSeconds || seconds < -calendarLimitSeconds) {
        return std::nullopt;
    }
    return seconds;
}

std::optional<Date> instantOfWallClock(double wallClockSeconds, std::string_view zone) {
    const std::unique_ptr<icu::TimeZone> timeZone(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(piece(zone))));
    if (!timeZone) {
        return std::nullopt;
    }
    int32_t rawOffset = 0;
    int32_t daylightOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    timeZone->getOffset(wallClockSeconds * 1000.0, true, rawOffset, daylightOffset, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return Date::fromUnixSeconds(wallClockSeconds - (rawOffset + daylightOffset) / 1000.0);
}

const std::string& defaultZone() {
    static const std::string zone =
        TimeZones::isKnown(TimeZones::region) ? std::string(TimeZones::region) : "Etc/UTC";
    return zone;
}

bool isNumericWord(std::string_view word) {
    const auto chars = UnicodeText::characters(word);
    return std::all_of(chars.begin(), chars.end(), UnicodeText::isNumeric);
}

std::optional<std::string_view> zoneOfIssueLine(std::string_view line) {
    const auto words = split(line, " ");
    if (words.size() < 3 || !isNumericWord(words[0]) || (words[1] != "AM" && words[1] != "PM")) {
        return std::nullopt;
    }
    for (const auto& row : zoneAbbreviations) {
        if (row.abbreviation == words[2]) {
            return row.zone;
        }
    }
    return std::nullopt;
}

std::optional<Coordinate> readCoordinate(std::string_view text) {
    const auto words = split(text, " ");
    if (words.size() != 2) {
        return std::nullopt;
    }
    const auto [latitudeText, north] = splitLastCharacter(words[0]);
    const auto [longitudeText, eastOrWest] = splitLastCharacter(words[1]);
    if (north != "N" || (eastOrWest != "W" && eastOrWest != "E")) {
        return std::nullopt;
    }
    const auto latitude = decimalNumber(latitudeText);
    const auto longitude = decimalNumber(longitudeText);
    if (!latitude || !longitude) {
        return std::nullopt;
    }
    return Coordinate{*latitude, eastOrWest == "W" ? -*longitude : *longitude};
}

struct Magnitude {
    std::optional<double> value;
    std::optional<std::string> unit;
    std::optional<StormReport::MagnitudeKind> kind;
};

// "M8.5 INCH": an optional kind letter right before the number, the number, then the unit.
Magnitude readMagnitude(std::string_view text) {
    Magnitude magnitude;
    const auto leading = UnicodeText::characters(text, 2);
    if (leading.size() == 2 && UnicodeText::isNumeric(leading[1])) {
        magnitude.kind = magnitudeKindFromRaw(leading[0]);
        if (magnitude.kind) {
            text.remove_prefix(leading[0].size());
        }
    }
    const auto [number, rest] = splitAtFirstSpace(text);
    if (number) {
        magnitude.value = decimalNumber(*number);
    }
    if (rest) {
        magnitude.unit = std::string(UnicodeText::trimmingWhitespace(*rest));
    }
    return magnitude;
}

std::optional<std::string> nonEmpty(std::string text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

std::optional<std::string> joinedRemarks(const std::vector<std::string>& remarks) {
    if (remarks.empty()) {
        return std::nullopt;
    }
    std::string joined = remarks.front();
    for (std::size_t index = 1; index < remarks.size(); ++index) {
        joined += ' ';
        joined += remarks[index];
    }
    return joined;
}

std::string withLineFeeds(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text.substr(index, 2) == "\r\n") {
            ++index;
        }
        result += text[index];
    }
    return result;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start)) {
        result.push_back(text.substr(start, end - start));
    }
    result.push_back(text.substr(start));
    return result;
}

bool endsRemarks(std::string_view line) {
    return isEntryStart(line) || line.starts_with("&&") || line.starts_with("$$");
}

} // namespace

std::vector<StormReport> parse(std::string_view text, std::string_view office,
                               std::optional<Date> issued) {
    const std::string product = withLineFeeds(UnicodeText::validUTF8(text));
    const auto productLines = lines(product);
    const std::string zone = timeZone(productLines);
    std::vector<StormReport> reports;
    std::size_t index = 0;
    while (index < productLines.size()) {
        if (!isEntryStart(productLines[index]) || index + 1 >= productLines.size()) {
            ++index;
            continue;
        }
        std::vector<std::string> remarks;
        std::size_t next = index + 2;
        for (; next < productLines.size() && !endsRemarks(productLines[next]); ++next) {
            const auto remark = UnicodeText::trimmingWhitespace(productLines[next]);
            if (!remark.empty()) {
                remarks.emplace_back(remark);
            }
        }
        auto report =
            entry(productLines[index], productLines[index + 1], remarks, zone, office, issued);
        if (report) {
            reports.push_back(std::move(*report));
        }
        index = next;
    }
    return reports;
}

std::string timeZone(const std::vector<std::string_view>& lines) {
    const std::size_t count = std::min(lines.size(), zoneLineSearchLimit);
    for (std::size_t index = 0; index < count; ++index) {
        if (const auto zone = zoneOfIssueLine(lines[index])) {
            return std::string(*zone);
        }
    }
    return defaultZone();
}

bool isEntryStart(std::string_view line) {
    const auto chars = UnicodeText::characters(line, 7);
    return chars.size() == 7 &&
           std::all_of(chars.begin(), chars.begin() + 4, UnicodeText::isNumeric) &&
           chars[4] == " " && (chars[5] == "A" || chars[5] == "P") && chars[6] == "M";
}

std::optional<StormReport> entry(std::string_view line1, std::string_view line2,
                                 const std::vector<std::string>& remarks, std::string_view zone,
                                 std::string_view office, std::optional<Date> issued) {
    StormReport report;
    report.event = column(line1, 12, 29);
    report.location = column(line1, 29, 53);
    if (report.event.empty() || report.location.empty()) {
        return std::nullopt;
    }
    const auto time = timestamp(column(line1, 0, 7), column(line2, 0, 10), zone);
    if (!time) {
        return std::nullopt;
    }
    report.time = *time;
    report.coordinate = readCoordinate(column(line1, 53));
    const auto magnitude = readMagnitude(column(line2, 12, 29));
    report.magnitude = magnitude.value;
    report.magnitudeUnit = magnitude.unit;
    report.magnitudeKind = magnitude.kind;
    report.county = nonEmpty(column(line2, 29, 48));
    report.state = nonEmpty(column(line2, 48, 53));
    report.source = nonEmpty(column(line2, 53));
    report.remarks = joinedRemarks(remarks);
    report.office = std::string(office);
    report.productIssued = issued;
    return report;
}

std::optional<Date> timestamp(std::string_view time, std::string_view date, std::string_view zone) {
    const auto timeWords = split(time, " ");
    const auto dateParts = split(date, "/");
    if (timeWords.size() != 2 || dateParts.size() != 3) {
        return std::nullopt;
    }
    const auto clock = UnicodeText::characters(timeWords[0], 5);
    if (clock.size() != 4) {
        return std::nullopt;
    }
    const std::string_view clockText = timeWords[0];
    const std::size_t minuteStart = clock[0].size() + clock[1].size();
    const auto hour = decimalInteger(clockText.substr(0, minuteStart));
    const auto minute = decimalInteger(clockText.substr(minuteStart));
    const auto month = decimalInteger(dateParts[0]);
    const auto day = decimalInteger(dateParts[1]);
    const auto year = decimalInteger(dateParts[2]);
    if (!hour || !minute || !month || !day || !year) {
        return std::nullopt;
    }
    if (*hour < 1 || *hour > 12 || *minute < 0 || *minute > 59) {
        return std::nullopt;
    }
    std::int64_t hourOfDay = *hour;
    if (timeWords[1] == "PM" && hourOfDay != 12) {
        hourOfDay += 12;
    } else if (timeWords[1] == "AM" && hourOfDay == 12) {
        hourOfDay = 0;
    }
    const auto seconds = wallClockSeconds(*year, *month, *day, hourOfDay, *minute);
    if (!seconds) {
        return std::nullopt;
    }
    return instantOfWallClock(*seconds, zone);
}

std::string column(std::string_view line, std::size_t first, std::optional<std::size_t> end) {
    if (end && *end <= first) {
        return {};
    }
    const auto chars = UnicodeText::characters(line, end.value_or(std::string_view::npos));
    if (first >= chars.size()) {
        return {};
    }
    const char* begin = chars[first].data();
    const char* stop = chars.back().data() + chars.back().size();
    return std::string(UnicodeText::trimmingWhitespace(std::string_view(begin, stop - begin)));
}

} // namespace velmora::StormReportParser
