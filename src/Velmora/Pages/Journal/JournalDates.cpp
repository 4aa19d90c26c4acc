/*
 * Turns a Date into text through ICU, and into a QDateTime and back for the pickers. Both text
 * methods go through formatted, and each keeps its own format from its first call on, so a locale
 * changed later is not picked up.
 */
#include "Velmora/Pages/Journal/JournalDates.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace velmora {
namespace {

std::string formatted(icu::DateFormat* format, Date date) {
    // The ICU create functions return null when they cannot make a format; the text is then empty.
    if (format == nullptr) {
        return {};
    }
    icu::UnicodeString text;
    format->format(date.unixSeconds() * 1000.0, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

} // namespace

std::string JournalDates::date(Date date) {
    // Made once: building an ICU format costs far more than using it.
    static const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale::getDefault()));
    return formatted(format.get(), date);
}

std::string JournalDates::dateTime(Date date) {
    static const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kMedium, icu::DateFormat::kShort, icu::Locale::getDefault()));
    return formatted(format.get(), date);
}

QDateTime JournalDates::toQDateTime(Date date) {
    // Rounds to whole milliseconds, the finest step of a QDateTime: 1.1234 s becomes 1123 ms.
    return QDateTime::fromMSecsSinceEpoch(std::llround(date.unixSeconds() * 1000.0));
}

Date JournalDates::fromQDateTime(const QDateTime& dateTime) {
    return Date::fromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

QString JournalDates::pickerFormat() {
    const QLocale locale;
    // Some locales' short time still carries seconds; the pickers offer hours and minutes only.
    QString time = locale.timeFormat(QLocale::ShortFormat);
    // Cuts the seconds together with the separator before them: "HH:mm:ss" becomes "HH:mm".
    time.remove(QRegularExpression(QStringLiteral("[:.]ss?")));
    return locale.dateFormat(QLocale::ShortFormat) + QStringLiteral(" ") + time;
}

} // namespace velmora
