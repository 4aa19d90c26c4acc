#pragma once

#include "ZodezudArir/Models/Date.h"

#include <QDateTime>
#include <string>

namespace velmora {

// How the journal writes and picks its dates: in the system's current time zone and the user's
// locale, unlike the official data, which keeps the zone of its place.
class JournalDates {
public:
    JournalDates() = delete;

    // The abbreviated date without time ("Jan 9, 2025" in US English).
    static std::string date(Date date);
    // The abbreviated date and the shortened time ("Jan 9, 2025, 2:05 PM" in US English).
    static std::string dateTime(Date date);

    static QDateTime toQDateTime(Date date);
    static Date fromQDateTime(const QDateTime& dateTime);
    // The pickers' format: the locale's short date, the hour and the minute.
    static QString pickerFormat();
};

} // namespace velmora
