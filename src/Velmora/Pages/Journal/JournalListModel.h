#pragma once

#include "Velmora/Pages/Journal/JournalRow.h"

// Qt 6.4's moc cannot parse the C++20 <compare> header that the records bring in.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/Uuid.h"
#endif

#include <QAbstractListModel>
#include <optional>
#include <vector>

namespace velmora {

// The journal's entries as the rows of one list, in the journal's order. Keeps what each row
// shows, so a change of one entry redraws that row only, and a change of the entries or their
// order resets the rows.
class JournalListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The row's JournalRow.
    static constexpr int rowRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    void setJournal(const std::vector<StormEntry>& journal, UnitPreferences units);

    // The entry of a row; none outside the rows.
    std::optional<Uuid> entryID(int row) const;
    // The row of an entry; none when no row shows it.
    std::optional<int> rowOf(const Uuid& id) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<Uuid> ids_;
    std::vector<JournalRow> rows_;
};

} // namespace velmora
