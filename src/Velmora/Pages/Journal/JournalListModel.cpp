/*
 * Turns the journal into two parallel vectors, the ids and the display rows, which share one
 * index. setJournal either replaces both inside a model reset or updates single rows in place. The
 * lookups between row and entry read only the ids, while data answers the view from the rows.
 */
#include "Velmora/Pages/Journal/JournalListModel.h"

#include <algorithm>

namespace velmora {

void JournalListModel::setJournal(const std::vector<StormEntry>& journal, UnitPreferences units) {
    std::vector<Uuid> ids;
    std::vector<JournalRow> rows;
    ids.reserve(journal.size());
    rows.reserve(journal.size());
    for (const StormEntry& entry : journal) {
        ids.push_back(entry.id);
        rows.push_back(JournalRow::make(entry, units));
    }
    // Ids are compared in order, so an insertion, a removal or a move all count: [A, B] becoming
    // [B, A] resets even if no entry was edited.
    if (ids != ids_) {
        beginResetModel();
        ids_ = std::move(ids);
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    // Equal ids imply equal lengths, so rows_[row] is in range.
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row] != rows_[row]) {
            // Stored before the signal, because views may call data() while handling it.
            rows_[row] = std::move(rows[row]);
            const QModelIndex changed = index(static_cast<int>(row));
            emit dataChanged(changed, changed);
        }
    }
}

std::optional<Uuid> JournalListModel::entryID(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= ids_.size()) {
        return std::nullopt;
    }
    return ids_[static_cast<std::size_t>(row)];
}

std::optional<int> JournalListModel::rowOf(const Uuid& id) const {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found == ids_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - ids_.begin());
}

int JournalListModel::rowCount(const QModelIndex& parent) const {
    // Items of a flat list have no children, so a valid parent reports none.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant JournalListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const JournalRow& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return row.title();
    case Qt::AccessibleTextRole:
        return row.accessibleName();
    case rowRole:
        return QVariant::fromValue(row);
    default:
        return {};
    }
}

} // namespace velmora
