/*
 * Copies the fields of an entry that a list row needs and formats them as text on request. The
 * accessible name is built from the other methods' results, so it shares their fallbacks and
 * omissions.
 */
#include "Velmora/Pages/Journal/JournalRow.h"

#include "Velmora/Components/NumberText.h"
#include "Velmora/Pages/Journal/JournalDates.h"
#include "ZodezudArir/Models/WeatherFormatter.h"

#include <QStringList>

namespace velmora {

JournalRow JournalRow::make(const StormEntry& entry, UnitPreferences units) {
    // Values are matched to the fields by position, so this order must follow their declaration.
    // Storing the units makes a change of unit alone count as a changed row.
    return {entry.title,         entry.startedAt,
            entry.placeName,     entry.largestMeasurementMM(),
            entry.photos.size(), units};
}

QString JournalRow::title() const {
    return QString::fromStdString(entryTitle.empty() ? "Untitled storm" : entryTitle);
}

QString JournalRow::dateLine() const {
    std::string line = JournalDates::date(startedAt);
    if (!placeName.empty()) {
        line += " \u00B7 " + placeName;
    }
    return QString::fromStdString(line);
}

std::optional<QString> JournalRow::measurement() const {
    if (!largestMM) {
        return std::nullopt;
    }
    return QString::fromStdString(WeatherFormatter(units).snowfall(largestMM));
}

std::optional<QString> JournalRow::photoCount() const {
    if (photos == 0) {
        return std::nullopt;
    }
    return QString::fromStdString(integerText(static_cast<std::int64_t>(photos)));
}

QString JournalRow::accessibleName() const {
    QStringList spoken{title(), dateLine()};
    // Missing parts leave no empty slot: "Blizzard" with 3 photos and no measurement reads as the
    // title, the date line, then "3 photos".
    if (const auto depth = measurement()) {
        spoken << QStringLiteral("Your measurement ") + *depth;
    }
    if (const auto count = photoCount()) {
        spoken << *count + QStringLiteral(" photos");
    }
    return spoken.join(QStringLiteral(", "));
}

} // namespace velmora
