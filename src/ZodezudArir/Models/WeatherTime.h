#pragma once

#include "ZodezudArir/Models/Date.h"

#include <optional>
#include <string>
#include <utility>

namespace velmora {

// The short time texts shown beside data: clock times in the place's own zone, ages and the
// time left of an alert. Clock texts are English ("en_US_POSIX") whatever the user's language.
// A date that is not finite, or an age too large for 64-bit seconds, gives an empty text
// (no text for `remaining`).
class WeatherTime {
public:
    // An IANA identifier such as "America/New_York".
    std::string timeZone;

    explicit WeatherTime(std::string timeZone) : timeZone(std::move(timeZone)) {}

    std::string time(Date date) const;    // 3:07 PM EST
    std::string dayTime(Date date) const; // Tue 3:07 PM EST
    std::string full(Date date) const;    // Tue, Jan 14, 3:07 PM EST
    std::string hour(Date date) const;    // 3 PM
    std::string day(Date date) const;     // Jan 14

    // "just now", "5 min ago", "3 hr ago", "1 day ago", "4 days ago" or "in the future".
    static std::string age(Date date, Date now);
    // "1 min" ... "47 hr 59 min", "2 days"; none once `end` is reached.
    static std::optional<std::string> remaining(Date end, Date now);

private:
    std::string format(Date date, const char* pattern) const;
};

} // namespace velmora
