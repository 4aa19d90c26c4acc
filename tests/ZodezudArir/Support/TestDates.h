#pragma once

#include "ZodezudArir/Models/Date.h"

#include <chrono>
#include <vector>

namespace velmora {

// The instant of a UTC calendar date and clock time.
inline Date utc(int year, unsigned month, unsigned day, int hour, int minute, double second = 0) {
    const std::chrono::sys_days date =
        std::chrono::year(year) / std::chrono::month(month) / std::chrono::day(day);
    return Date::fromUnixSeconds(static_cast<double>(date.time_since_epoch().count()) * 86400.0 +
                                 hour * 3600 + minute * 60 + second);
}

// Every `step` seconds from `first` through `last`.
inline std::vector<Date> steps(Date first, Date last, double step) {
    std::vector<Date> dates;
    for (Date date = first; date <= last; date += step) {
        dates.push_back(date);
    }
    return dates;
}

} // namespace velmora
