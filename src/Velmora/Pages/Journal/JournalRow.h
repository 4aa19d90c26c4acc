#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the records bring in.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/UnitPreferences.h"
#include "ZodezudArir/Store/StormEntry.h"
#endif

#include <QMetaType>
#include <QString>
#include <cstddef>
#include <optional>
#include <string>

namespace velmora {

// What one row of the journal's entry list shows: the title, the start date and place, and the
// largest measurement and the photo count when there are any. Keeps only what it shows of the
// entry, so a row is told to change by comparing two of them; the texts are made as the row is
// painted.
struct JournalRow {
    static JournalRow make(const StormEntry& entry, UnitPreferences units);

    // The entry's title, or "Untitled storm" for an empty one.
    QString title() const;
    // The start date, then " · " and the place when there is one.
    QString dateLine() const;
    // The largest measurement in the user's unit, such as "10.0 in"; none without measurements.
    std::optional<QString> measurement() const;
    // The photo count in digits; none without photos.
    std::optional<QString> photoCount() const;
    bool hasDetails() const { return largestMM.has_value() || photos > 0; }
    // What assistive technologies read for the row as one element.
    QString accessibleName() const;

    std::string entryTitle;
    Date startedAt;
    std::string placeName;
    std::optional<double> largestMM;
    std::size_t photos = 0;
    UnitPreferences units;

    bool operator==(const JournalRow&) const = default;
};

} // namespace velmora

Q_DECLARE_METATYPE(velmora::JournalRow)
