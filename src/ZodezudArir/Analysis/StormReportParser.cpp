/*
 * Reads plain-text storm report products, laid out in fixed columns, into `StormReport` values.
 * `parse` repairs the UTF-8, unifies line ends, picks one time zone from the first lines and then
 * walks the lines: an entry is two lines of columns followed by remarks up to the next entry or an
 * end marker. `entryInZone` cuts the columns and hands them to small readers for time, coordinate
 * and magnitude. Columns count user-perceived characters, not bytes, with a shortcut for plain
 * ASCII lines. `entry`, `timestamp` and `column` offer single steps of the same work.
 */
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

// Bounds the search for an issue line to the head of the product, so a similar line further down
// cannot set the zone.
constexpr std::size_t zoneLineSearchLimit = 20;

// IANA's fixed-offset zones count hours west of Greenwich as positive: Etc/GMT+5 is UTC-5.
struct ZoneAbbreviation {
    std::string_view abbreviation;
    std::string_view zone;
};
// The abbreviation already says whether daylight time applies, so each maps to a fixed offset and
// no daylight rule is applied a second time. CDT and EST therefore share Etc/GMT+5.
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

// The result borrows the caller's bytes. ICU takes a 32-bit length, so the text must be shorter
// than 2 GiB.
icu::StringPiece piece(std::string_view text) {
    return {text.data(), static_cast<int32_t>(text.size())};
}

// Where plain char is signed, bytes from 0x80 up are negative and would pass the comparison
// without the cast.
bool isASCII(char byte) {
    return static_cast<unsigned char>(byte) < 0x80;
}

std::vector<std::string_view> splitBytes(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t pieceStart = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         pieceStart = end + 1, end = text.find(separator, pieceStart)) {
        if (end > pieceStart) {
            pieces.push_back(text.substr(pieceStart, end - pieceStart));
        }
    }
    if (text.size() > pieceStart) {
        pieces.push_back(text.substr(pieceStart));
    }
    return pieces;
}

// In ASCII text other than "\r\n" every byte is a character of its own.
bool hasBytewiseCharacters(std::string_view text) {
    return std::all_of(text.begin(), text.end(), isASCII) &&
           text.find("\r\n") == std::string_view::npos;
}

// The user-perceived characters of one line, found once so that all its columns read them. A
// line of ASCII bytes without "\r\n" has one character per byte and needs no list.
class LineCharacters {
public:
    // Keeps views, not a copy, so the line's bytes must outlive this object.
    explicit LineCharacters(std::string_view line)
        : line_(line), bytewise_(hasBytewiseCharacters(line)) {
        if (!bytewise_) {
            characters_ = UnicodeText::characters(line);
        }
    }

    // The bytes of the characters from `first` up to, not including, `end` (or the line's end);
    // empty when the line ends before `first`.
    std::string_view span(std::size_t first, std::size_t end) const {
        // An `end` past the line is cut back to it: on a line of 40 characters, columns 29 to 53
        // give characters 29 to 39.
        const std::size_t count = bytewise_ ? line_.size() : characters_.size();
        if (first >= count || end <= first) {
            return {};
        }
        const std::size_t last = std::min(end, count);
        if (bytewise_) {
            return line_.substr(first, last - first);
        }
        // The character views lie one after another in the same line, so the distance between the
        // two pointers is the length in bytes. `last` is greater than `first` here, which keeps
        // `last - 1` a valid index.
        const char* begin = characters_[first].data();
        const char* stop = characters_[last - 1].data() + characters_[last - 1].size();
        return {begin, static_cast<std::size_t>(stop - begin)};
    }

private:
    std::string_view line_;
    bool bytewise_;
    std::vector<std::string_view> characters_;
};

// Without an `end` the column runs to the end of the line, because `span` clips the huge npos
// value. The result is a copy and does not depend on the line.
std::string trimmedColumn(const LineCharacters& line, std::size_t first,
                          std::optional<std::size_t> end = std::nullopt) {
    return std::string(
        UnicodeText::trimmingWhitespace(line.span(first, end.value_or(std::string_view::npos))));
}

// The non-empty pieces of `text` between the characters equal to the one-character `separator`.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    // Bytes may be searched directly only when each is a whole character. Otherwise a separator
    // followed by a combining mark would be split off, although together they form a different
    // character.
    if (separator.size() == 1 && hasBytewiseCharacters(text)) {
        return splitBytes(text, separator.front());
    }
    std::vector<std::string_view> pieces;
    std::size_t pieceStart = 0;
    std::size_t offset = 0;
    for (const auto character : UnicodeText::characters(text)) {
        if (character == separator) {
            // Adjacent separators give no empty piece, so runs of padding spaces do not shift the
            // word positions that callers index.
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
    // Nothing but spaces, or no text at all: neither a word nor a rest.
    if (index == chars.size()) {
        return {};
    }
    const std::size_t wordStart = offset;
    for (; index < chars.size() && chars[index] != " "; ++index) {
        offset += chars[index].size();
    }
    const std::string_view word = text.substr(wordStart, offset - wordStart);
    // The space is one byte, so the rest starts at `offset + 1`. A single trailing space leaves no
    // rest: "8.5 " gives just "8.5", while "8.5 INCH" gives "8.5" and "INCH".
    if (offset + 1 >= text.size()) {
        return {word, std::nullopt};
    }
    return {word, text.substr(offset + 1)};
}

// Splits a hemisphere letter from its number: "35.22N" becomes "35.22" and "N". An empty word
// gives two empty views.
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
    // Only one sign is taken off. "+-5" leaves "-5" as the unsigned part, which both callers then
    // refuse because "-" is no digit.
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
    // Digits and points must account for the whole body: "1.5" has 2 + 1 = 3 characters and
    // passes, "1.2.3" has too many points and "." has no digit.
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
    // Catches a run of digits too long for 64 bits, which `from_chars` reports as an error.
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

// C++ division rounds toward zero, which is wrong for years and months before the origin: -1 / 12
// is 0, but the remainder -1 lowers it to -1. The divisor must be positive.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

// Days from 1970-01-01 to the first of a month of the proleptic Gregorian calendar.
std::int64_t daysToFirstOfMonth(std::int64_t year, std::int64_t month) {
    // Years are counted from March, so the leap day comes last and does not shift the months
    // before it. January and February belong to the year before.
    const std::int64_t shiftedYear = month <= 2 ? year - 1 : year;
    const std::int64_t era = floorDivide(shiftedYear, 400);
    const std::int64_t yearOfEra = shiftedYear - era * 400;
    // Gives the days before a month in a year that starts in March: 0 for March, 155 / 5 = 31 for
    // April and 308 / 5 = 61 for May.
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and the last number moves day zero to 1970. For January
    // 1970 the era is 4, the year of the era 369 and the day of the era 135080, so 584388 + 135080
    // - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

// Seconds from 1970 of a wall-clock time read as UTC. A month or day beyond its range carries
// into the next year or month, as a lenient calendar does.
std::optional<double> wallClockSeconds(std::int64_t year, std::int64_t month, std::int64_t day,
                                       std::int64_t hour, std::int64_t minute) {
    // Runs before any arithmetic so that the products below fit 64 bits. Hour and minute are not
    // tested, as `timestampInZone` has already limited them to one day.
    for (const auto field : {year, month, day}) {
        if (field > dateFieldLimit || field < -dateFieldLimit) {
            return std::nullopt;
        }
    }
    // Month 13 carries 1 year and becomes month 1; month 0 carries -1 and becomes month 12 of the
    // year before. The day needs no such step, since `day - 1` is simply added to the day count.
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

// The caller owns the zone. ICU answers an unknown name with a zone that behaves like GMT rather
// than with null, so a wrong name does not show up as a failure.
std::unique_ptr<const icu::TimeZone> makeTimeZone(std::string_view zone) {
    return std::unique_ptr<const icu::TimeZone>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(piece(zone))));
}

std::optional<Date> instantOfWallClock(double wallClockSeconds, const icu::TimeZone* timeZone) {
    if (timeZone == nullptr) {
        return std::nullopt;
    }
    int32_t rawOffset = 0;
    int32_t daylightOffset = 0;
    UErrorCode status = U_ZERO_ERROR;
    // ICU works in milliseconds, and `true` says that the time is local, not UTC. Offsets are
    // positive east of Greenwich, hence the subtraction below: 15:00 in Etc/GMT+5 is 54000 + 18000
    // = 72000 seconds, or 20:00 UTC.
    timeZone->getOffset(wallClockSeconds * 1000.0, true, rawOffset, daylightOffset, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return Date::fromUnixSeconds(wallClockSeconds - (rawOffset + daylightOffset) / 1000.0);
}

// Worked out once, on first use; the returned reference stays valid for the rest of the program.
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
    // An issue line looks like "345 PM CDT", with anything after it. The length is tested first
    // because the later tests index the words.
    if (words.size() < 3 || !isNumericWord(words[0]) || (words[1] != "AM" && words[1] != "PM")) {
        return std::nullopt;
    }
    for (const auto& row : zoneAbbreviations) {
        if (row.abbreviation == words[2]) {
            return row.zone;
        }
    }
    // A line with an unlisted abbreviation is treated like no issue line, so `timeZone` goes on to
    // the next one.
    return std::nullopt;
}

// Reads "35.22N 97.44W" as latitude 35.22 and longitude -97.44: west turns the sign. Both words
// must end in their letter, and a latitude that does not end in N is refused.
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

// The parts are independent: a number that cannot be read still leaves the unit in place.
struct Magnitude {
    std::optional<double> value;
    std::optional<std::string> unit;
    std::optional<StormReport::MagnitudeKind> kind;
};

// "M8.5 INCH": an optional kind letter right before the number, the number, then the unit.
Magnitude readMagnitude(std::string_view text) {
    Magnitude magnitude;
    // The second character must be numeric, so a word is not mistaken for a kind letter. "60 MPH"
    // gets this far too and keeps its "6" as long as that is no known kind.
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

// Turns a blank column into an absent value, so that readers of the report need not tell the two
// apart.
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

// The text with every "\r\n" made "\n", copied in runs between them.
std::string withLineFeeds(std::string text) {
    std::size_t carriageReturn = text.find("\r\n");
    if (carriageReturn == std::string::npos) {
        return text;
    }
    std::string result;
    result.reserve(text.size());
    std::size_t runStart = 0;
    for (; carriageReturn != std::string::npos;
         carriageReturn = text.find("\r\n", carriageReturn + 2)) {
        result.append(text, runStart, carriageReturn - runStart);
        // The next run starts at the "\n", so just the "\r" is left out: "a\r\nb" is copied as "a"
        // and then "\nb". A lone "\r" stays.
        runStart = carriageReturn + 1;
    }
    result.append(text, runStart);
    return result;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> result;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         start = end + 1, end = text.find('\n', start)) {
        // Empty lines are kept, unlike in `split`, because an entry's second line is found by its
        // position. Even an empty text gives one line.
        result.push_back(text.substr(start, end - start));
    }
    result.push_back(text.substr(start));
    return result;
}

bool endsRemarks(std::string_view line) {
    return isEntryStart(line) || line.starts_with("&&") || line.starts_with("$$");
}

// The first seven characters are single ASCII bytes when they and the byte after them are
// ASCII and none of them is the "\r" of a "\r\n"; only then can the bytes be read directly.
bool startsWithBytewiseCharacters(std::string_view line, std::size_t count) {
    return line.size() >= count && hasBytewiseCharacters(line.substr(0, count + 1));
}

// Reads fixed positions without a length check, so the line must have at least seven bytes;
// `isEntryStart` makes sure of that first.
bool isBytewiseEntryStart(std::string_view line) {
    return std::all_of(line.begin(), line.begin() + 4, isASCIIDigit) && line[4] == ' ' &&
           (line[5] == 'A' || line[5] == 'P') && line[6] == 'M';
}

std::optional<Date> timestampInZone(std::string_view time, std::string_view date,
                                    const icu::TimeZone* zone) {
    const auto timeWords = split(time, " ");
    const auto dateParts = split(date, "/");
    if (timeWords.size() != 2 || dateParts.size() != 3) {
        return std::nullopt;
    }
    // Asking for five characters is enough to notice a clock that is longer than four.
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
    // Turns the 12-hour clock into 0 to 23: 3 PM becomes 15, 12 PM stays 12 and 12 AM becomes 0.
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

// Event, location and time are required, and without one of them there is no report. The other
// columns may be blank or unreadable and then stay absent. Column ends are exclusive, so the event
// covers characters 12 to 28 and the location starts at 29.
std::optional<StormReport> entryInZone(std::string_view line1, std::string_view line2,
                                       const std::vector<std::string>& remarks,
                                       const icu::TimeZone* zone, std::string_view office,
                                       std::optional<Date> issued) {
    const LineCharacters first(line1);
    StormReport report;
    report.event = trimmedColumn(first, 12, 29);
    report.location = trimmedColumn(first, 29, 53);
    if (report.event.empty() || report.location.empty()) {
        return std::nullopt;
    }
    const LineCharacters second(line2);
    const auto time =
        timestampInZone(trimmedColumn(first, 0, 7), trimmedColumn(second, 0, 10), zone);
    if (!time) {
        return std::nullopt;
    }
    report.time = *time;
    report.coordinate = readCoordinate(trimmedColumn(first, 53));
    const auto magnitude = readMagnitude(trimmedColumn(second, 12, 29));
    report.magnitude = magnitude.value;
    report.magnitudeUnit = magnitude.unit;
    report.magnitudeKind = magnitude.kind;
    report.county = nonEmpty(trimmedColumn(second, 29, 48));
    report.state = nonEmpty(trimmedColumn(second, 48, 53));
    report.source = nonEmpty(trimmedColumn(second, 53));
    report.remarks = joinedRemarks(remarks);
    report.office = std::string(office);
    report.productIssued = issued;
    return report;
}

} // namespace

std::vector<StormReport> parse(std::string_view text, std::string_view office,
                               std::optional<Date> issued) {
    // The line views below point into this string, so it has to live as long as they do. Removing
    // "\r" also lets plain ASCII lines use the bytewise shortcut.
    const std::string product = withLineFeeds(UnicodeText::validUTF8(text));
    const auto productLines = lines(product);
    const auto zone = makeTimeZone(timeZone(productLines));
    std::vector<StormReport> reports;
    std::size_t index = 0;
    while (index < productLines.size()) {
        // An entry start on the very last line has no second line and is passed over.
        if (!isEntryStart(productLines[index]) || index + 1 >= productLines.size()) {
            ++index;
            continue;
        }
        std::vector<std::string> remarks;
        // The second line is taken as it is, even if it looks like an entry start or a marker.
        // Starting two lines on also guarantees that the loop advances.
        std::size_t next = index + 2;
        for (; next < productLines.size() && !endsRemarks(productLines[next]); ++next) {
            const auto remark = UnicodeText::trimmingWhitespace(productLines[next]);
            // Blank lines are left out but do not end the remarks.
            if (!remark.empty()) {
                remarks.emplace_back(remark);
            }
        }
        auto report = entryInZone(productLines[index], productLines[index + 1], remarks, zone.get(),
                                  office, issued);
        if (report) {
            reports.push_back(std::move(*report));
        }
        // Continues at the line that ended the remarks, since it may start the next entry. This
        // holds for a rejected entry too, whose remarks are skipped with it.
        index = next;
    }
    return reports;
}

std::string timeZone(const std::vector<std::string_view>& lines) {
    const std::size_t count = std::min(lines.size(), zoneLineSearchLimit);
    for (std::size_t index = 0; index < count; ++index) {
        // The first matching line wins; later ones are not compared with it.
        if (const auto zone = zoneOfIssueLine(lines[index])) {
            return std::string(*zone);
        }
    }
    return defaultZone();
}

bool isEntryStart(std::string_view line) {
    constexpr std::size_t length = 7;
    // Both branches apply the same pattern, four digits, a space and AM or PM, as in "0345 PM".
    // Digits outside ASCII that `isNumeric` accepts still start an entry, but `decimalInteger`
    // refuses them later, so that entry gives no report.
    if (startsWithBytewiseCharacters(line, length)) {
        return isBytewiseEntryStart(line);
    }
    const auto chars = UnicodeText::characters(line, length);
    return chars.size() == length &&
           std::all_of(chars.begin(), chars.begin() + 4, UnicodeText::isNumeric) &&
           chars[4] == " " && (chars[5] == "A" || chars[5] == "P") && chars[6] == "M";
}

std::optional<StormReport> entry(std::string_view line1, std::string_view line2,
                                 const std::vector<std::string>& remarks, std::string_view zone,
                                 std::string_view office, std::optional<Date> issued) {
    // The temporary zone lives until the call returns, so the raw pointer stays valid. Each call
    // builds its zone anew, whereas `parse` shares one among all entries.
    return entryInZone(line1, line2, remarks, makeTimeZone(zone).get(), office, issued);
}

std::optional<Date> timestamp(std::string_view time, std::string_view date, std::string_view zone) {
    return timestampInZone(time, date, makeTimeZone(zone).get());
}

// Positions count characters from zero, and `end` is exclusive. The line is analysed afresh on
// each call, so code that needs several columns does better with one `LineCharacters`.
std::string column(std::string_view line, std::size_t first, std::optional<std::size_t> end) {
    return trimmedColumn(LineCharacters(line), first, end);
}

} // namespace velmora::StormReportParser
