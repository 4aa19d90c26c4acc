/*
 * Parses and writes internet date-times, reads durations and start/length intervals, and stores
 * dates in JSON. The small readers at the top share one position that each moves past what it
 * consumed, so they must be called in the order of the text, and the caller checks at the end that
 * nothing is left over. An interval is built from the date parser and the duration parser.
 * Malformed text gives an empty result, which only the JSON reader turns into an exception.
 */
#include "ZodezudArir/Models/DateCoding.h"

#include "ZodezudArir/Models/DecimalText.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

namespace {

// Reads exactly `digits` decimal digits at `position`, advancing it.
std::optional<int> fixedDigits(std::string_view text, std::size_t& position, std::size_t digits) {
    // The position moves only when all digits were read, so a failed call leaves it where it was.
    if (position + digits > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        const char c = text[position + i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    position += digits;
    return value;
}

bool expect(std::string_view text, std::size_t& position, char wanted) {
    if (position >= text.size() || text[position] != wanted) {
        return false;
    }
    ++position;
    return true;
}

// The fraction after the seconds: a point and one or more digits; 0 when there is none.
std::optional<double> fraction(std::string_view text, std::size_t& position) {
    if (position >= text.size() || text[position] != '.') {
        return 0.0;
    }
    const std::size_t first = position + 1;
    std::size_t last = first;
    while (last < text.size() && text[last] >= '0' && text[last] <= '9') {
        ++last;
    }
    if (last == first) {
        return std::nullopt;
    }
    // The scan has admitted only digits after the point, so the conversion sees a plain number:
    // ".25" becomes "0.25".
    const std::string number = "0" + std::string(text.substr(position, last - position));
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    position = last;
    return value;
}

// "Z", or a signed "hh:mm" offset, as seconds east of UTC.
std::optional<int> zoneOffset(std::string_view text, std::size_t& position) {
    if (expect(text, position, 'Z')) {
        return 0;
    }
    if (position >= text.size() || (text[position] != '+' && text[position] != '-')) {
        return std::nullopt;
    }
    const int sign = text[position] == '-' ? -1 : 1;
    ++position;
    const auto hours = fixedDigits(text, position, 2);
    if (!hours || !expect(text, position, ':')) {
        return std::nullopt;
    }
    const auto minutes = fixedDigits(text, position, 2);
    if (!minutes || *hours > 23 || *minutes > 59) {
        return std::nullopt;
    }
    // "-05:00" gives -18000.
    return sign * (*hours * 3600 + *minutes * 60);
}

} // namespace

std::optional<Date> dateFromInternetDateTime(std::string_view text) {
    std::size_t position = 0;
    const auto year = fixedDigits(text, position, 4);
    if (!year || !expect(text, position, '-')) {
        return std::nullopt;
    }
    const auto month = fixedDigits(text, position, 2);
    if (!month || !expect(text, position, '-')) {
        return std::nullopt;
    }
    const auto day = fixedDigits(text, position, 2);
    if (!day || !expect(text, position, 'T')) {
        return std::nullopt;
    }
    const auto hour = fixedDigits(text, position, 2);
    if (!hour || !expect(text, position, ':')) {
        return std::nullopt;
    }
    const auto minute = fixedDigits(text, position, 2);
    if (!minute || !expect(text, position, ':')) {
        return std::nullopt;
    }
    const auto second = fixedDigits(text, position, 2);
    if (!second) {
        return std::nullopt;
    }
    const auto secondFraction = fraction(text, position);
    if (!secondFraction) {
        return std::nullopt;
    }
    const auto offset = zoneOffset(text, position);
    // Text after the zone, even a single space, makes the whole date unreadable.
    if (!offset || position != text.size()) {
        return std::nullopt;
    }
    const std::chrono::year_month_day date{std::chrono::year(*year),
                                           std::chrono::month(static_cast<unsigned>(*month)),
                                           std::chrono::day(static_cast<unsigned>(*day))};
    // Two digits can still spell an impossible value: ok() refuses February 30, and the limits
    // refuse hour 24 and a leap second written as 60.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59) {
        return std::nullopt;
    }
    // Whole seconds first, so the fraction is rounded only once.
    const auto days = std::chrono::sys_days(date).time_since_epoch().count();
    // The offset is subtracted because it says how far local time is ahead of UTC: 07:30 at -05:00
    // becomes 07:30 plus 5 hours, 12:30 UTC.
    const std::int64_t wholeUnixSeconds =
        static_cast<std::int64_t>(days) * 86400 + *hour * 3600 + *minute * 60 + *second - *offset;
    const auto unixOffset = static_cast<std::int64_t>(Date::unixOffset);
    return Date(static_cast<double>(wholeUnixSeconds - unixOffset) + *secondFraction);
}

std::string internetDateTime(Date date, bool withMilliseconds) {
    using namespace std::chrono;
    // Rounding down, not towards zero, keeps instants before 1970 from moving forward: half a
    // millisecond before the epoch becomes -1 and prints as 23:59:59.999 of the previous day.
    const auto milliseconds = sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(
        static_cast<std::int64_t>(std::floor(date.unixSeconds() * 1000))));
    // This must be a floor too, so that the time of day left after subtracting the day is never
    // negative.
    const auto day = floor<days>(milliseconds);
    const year_month_day calendar(day);
    const hh_mm_ss clock(milliseconds - day);
    std::string text = DecimalText::zeroPadded(static_cast<int>(calendar.year()), 4) + '-' +
                       DecimalText::zeroPadded(static_cast<unsigned>(calendar.month()), 2) + '-' +
                       DecimalText::zeroPadded(static_cast<unsigned>(calendar.day()), 2) + 'T' +
                       DecimalText::zeroPadded(clock.hours().count(), 2) + ':' +
                       DecimalText::zeroPadded(clock.minutes().count(), 2) + ':' +
                       DecimalText::zeroPadded(clock.seconds().count(), 2);
    // Without milliseconds the fraction is dropped, not rounded, so 59.9 seconds prints as 59.
    if (withMilliseconds) {
        text += '.' + DecimalText::zeroPadded(clock.subseconds().count(), 3);
    }
    return text + 'Z';
}

void to_json(nlohmann::json& json, const Date& date) {
    // The number counts from 2001, not from 1970, and from_json reads numbers on the same scale.
    json = date.secondsSinceReferenceDate();
}

void from_json(const nlohmann::json& json, Date& date) {
    if (json.is_number()) {
        date = Date(json.get<double>());
        return;
    }
    // Anything that is neither a number nor a string makes get_ref throw a type error.
    const auto& text = json.get_ref<const std::string&>();
    const auto parsed = dateFromInternetDateTime(text);
    if (!parsed) {
        throw nlohmann::json::other_error::create(501, "Not a date: " + text, &json);
    }
    date = *parsed;
}

namespace DateCoding {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<double> designatorSeconds(char designator, bool inTimePart) {
    // The same letter depends on the part it stands in: "PT1M" is 60 seconds, while "P1M" is
    // refused, because months and years have no fixed length in seconds.
    if (inTimePart) {
        switch (designator) {
        case 'H':
            return 3600.0;
        case 'M':
            return 60.0;
        case 'S':
            return 1.0;
        default:
            return std::nullopt;
        }
    }
    switch (designator) {
    case 'W':
        return 604800.0;
    case 'D':
        return 86400.0;
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<Date> date(std::optional<std::string_view> text) {
    if (!text || text->empty()) {
        return std::nullopt;
    }
    return dateFromInternetDateTime(*text);
}

std::optional<double> duration(std::string_view text) {
    if (text.empty() || text.front() != 'P') {
        return std::nullopt;
    }
    // Each designator closes the number before it and adds its share: "P1DT6H" adds 1 * 86400,
    // switches to the time part at "T", then adds 6 * 3600, for 108000 in all. The order of
    // designators is not checked and repeated ones add up.
    double total = 0;
    bool inTimePart = false;
    std::size_t numberStart = 1;
    for (std::size_t position = 1; position < text.size(); ++position) {
        const char c = text[position];
        if (isDigit(c) || c == '.') {
            continue; // part of the number that the next designator ends
        }
        const auto number = text.substr(numberStart, position - numberStart);
        // The next number starts right after this letter, whichever branch below is taken.
        numberStart = position + 1;
        if (c == 'T') {
            // Digits directly before "T" have no unit, as in "P1T6H".
            if (!number.empty()) {
                return std::nullopt;
            }
            inTimePart = true;
            continue;
        }
        // Digits with at most one ".".
        const auto amount = DecimalText::number(number, std::chars_format::fixed);
        const auto factor = designatorSeconds(c, inTimePart);
        if (!amount || !factor) {
            return std::nullopt;
        }
        total += *amount * *factor;
    }
    if (numberStart != text.size()) {
        return std::nullopt; // a number without its designator
    }
    // A lone "P" or "PT" reaches this point with a total of 0; validTime turns that away.
    return total;
}

std::optional<DateInterval> validTime(std::string_view text) {
    // Leading slashes are skipped, so the slash found further down is the one between start and
    // length. Empty text or text of slashes alone ends here.
    const auto first = text.find_first_not_of('/');
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(first);
    const auto slash = text.find('/');
    if (slash == std::string_view::npos || slash + 1 == text.size()) {
        return std::nullopt;
    }
    const auto start = dateFromInternetDateTime(text.substr(0, slash));
    const auto length = duration(text.substr(slash + 1));
    // An interval must cover some time, so "PT0S" is refused although duration itself accepts it.
    if (!start || !length || !(*length > 0)) {
        return std::nullopt;
    }
    // "2025-01-09T12:00:00+00:00/PT6H" yields noon UTC with a length of 21600 seconds.
    return DateInterval{*start, *length};
}

} // namespace DateCoding

} // namespace velmora
