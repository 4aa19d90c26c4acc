/*
 * Writes points in time as clock and date texts in a given time zone, and spans between two times
 * as rough wording. The clock methods differ only in their pattern and share `format`, which takes
 * a ready ICU formatter from a per-thread table. `age` and `remaining` need no zone: they cut the
 * difference to whole seconds and pick the wording by size. Times that cannot be represented yield
 * an empty text or no value.
 */
#include "ZodezudArir/Models/WeatherTime.h"

#include "ZodezudArir/Models/DecimalText.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#include <utility>

namespace velmora {

namespace {

// Whole seconds truncated toward zero, or none when they do not fit a 64-bit integer.
std::optional<std::int64_t> wholeSeconds(double seconds) {
    // Just below 2^63, about 9.22e18; casting a double outside the 64-bit range is undefined
    // behaviour.
    constexpr double limit = 9.2e18;
    if (!std::isfinite(seconds) || std::fabs(seconds) >= limit) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(seconds);
}

// Making an ICU formatter and zone costs some 20 times as much as a text, and views write many
// texts in few zones. ICU formatters are not thread-safe, so each thread keeps its own; the
// table is emptied when it grows past a bound no real use reaches.
icu::SimpleDateFormat* cachedFormatter(const char* pattern, const std::string& timeZone) {
    constexpr std::size_t bound = 64;
    thread_local std::map<std::pair<std::string, std::string>,
                          std::unique_ptr<icu::SimpleDateFormat>>
        formatters;
    // Both parts are needed, since a formatter is fixed to one pattern and one zone.
    auto key = std::make_pair(std::string(pattern), timeZone);
    if (const auto found = formatters.find(key); found != formatters.end()) {
        return found->second.get();
    }
    UErrorCode status = U_ZERO_ERROR;
    // The fixed locale keeps month and weekday names in English whatever the system language.
    // US_INV limits patterns to plain ASCII characters.
    auto formatter = std::make_unique<icu::SimpleDateFormat>(
        icu::UnicodeString(pattern, -1, US_INV), icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) {
        return nullptr;
    }
    // The formatter takes ownership of the zone. ICU answers an unknown zone name with a zone that
    // behaves like GMT, not with null.
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone)));
    // Clearing comes before the insert so that the new formatter survives. It destroys the others,
    // so a returned pointer must not be kept across a later call on the same thread.
    if (formatters.size() >= bound) {
        formatters.clear();
    }
    return formatters.emplace(std::move(key), std::move(formatter)).first->second.get();
}

} // namespace

std::string WeatherTime::time(Date date) const {
    return format(date, "h:mm a zzz");
}

std::string WeatherTime::dayTime(Date date) const {
    return format(date, "EEE h:mm a zzz");
}

std::string WeatherTime::full(Date date) const {
    return format(date, "EEE, MMM d, h:mm a zzz");
}

std::string WeatherTime::hour(Date date) const {
    return format(date, "h a");
}

std::string WeatherTime::day(Date date) const {
    return format(date, "MMM d");
}

std::string WeatherTime::format(Date date, const char* pattern) const {
    // ICU counts milliseconds since 1970. The check follows the multiplication because that can
    // overflow to infinity.
    const double milliseconds = date.unixSeconds() * 1000.0;
    if (!std::isfinite(milliseconds)) {
        return {};
    }
    icu::SimpleDateFormat* formatter = cachedFormatter(pattern, timeZone);
    if (formatter == nullptr) {
        return {};
    }
    icu::UnicodeString text;
    formatter->format(milliseconds, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string WeatherTime::age(Date date, Date now) {
    const auto seconds = wholeSeconds(now - date);
    if (!seconds) {
        return {};
    }
    const std::int64_t s = *seconds;
    // Up to a minute ahead still counts as "just now", which absorbs small clock differences: -60
    // passes, -61 is "in the future".
    if (s < -60) {
        return "in the future";
    }
    if (s < 60) {
        return "just now";
    }
    if (s < 3600) {
        return DecimalText::integer(s / 60) + " min ago";
    }
    if (s < 86400) {
        return DecimalText::integer(s / 3600) + " hr ago";
    }
    if (s < 172800) {
        return "1 day ago";
    }
    // Division drops the remainder, so 172800 s is "2 days ago" and so is 259199 s.
    return DecimalText::integer(s / 86400) + " days ago";
}

std::optional<std::string> WeatherTime::remaining(Date end, Date now) {
    const auto seconds = wholeSeconds(end - now);
    // Less than one full second left truncates to zero and counts as ended.
    if (!seconds || *seconds <= 0) {
        return std::nullopt;
    }
    const std::int64_t s = *seconds;
    // Covers 1 to 119 s, so a running span never shows "0 min".
    if (s < 120) {
        return "1 min";
    }
    if (s < 3600) {
        return DecimalText::integer(s / 60) + " min";
    }
    // Hours run up to two days: 172799 s gives "47 hr 59 min" and 172800 s "2 days". Leftover
    // seconds are dropped, so 7259 s is "2 hr" and 7260 s "2 hr 1 min".
    if (s < 172800) {
        const std::int64_t hours = s / 3600;
        const std::int64_t minutes = (s - hours * 3600) / 60;
        if (minutes >= 1) {
            return DecimalText::integer(hours) + " hr " + DecimalText::integer(minutes) + " min";
        }
        return DecimalText::integer(hours) + " hr";
    }
    return DecimalText::integer(s / 86400) + " days";
}

} // namespace velmora
