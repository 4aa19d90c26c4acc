/*
 * Turns a ranked vector of alerts into flat list rows, grouped by category with a title row before
 * each group. setAlerts stores the alerts in the order given and builds a second vector of
 * entries, where an entry is either a title or an index into the alerts. The row lookups and the
 * Qt overrides all go through those entries. Pointers from alertRow and model indexes hold only
 * until the next setAlerts.
 */
#include "Velmora/Pages/Alerts/AlertListModel.h"

#include "ZodezudArir/Models/HazardStyle.h"

#include <utility>

namespace velmora {
namespace {

// What assistive technologies read for a row: all its texts as one element.
QString spokenRow(const AlertListModel::AlertRow& row) {
    QString text = QString::fromStdString(row.alert.event + ", " + row.alert.areaDescription);
    if (row.endsIn) {
        text += QString::fromStdString(", Ends in " + *row.endsIn);
    }
    if (!row.places.empty()) {
        text += QString::fromStdString(", " + row.places);
    }
    return text;
}

} // namespace

AlertListModel::AlertListModel(QObject* parent) : QAbstractListModel(parent) {}

void AlertListModel::setAlerts(std::vector<AlertRow> alerts) {
    beginResetModel();
    alerts_ = std::move(alerts);
    std::vector<AlertCategory> categories;
    categories.reserve(alerts_.size());
    for (const AlertRow& row : alerts_) {
        categories.push_back(HazardStyle::forEvent(row.alert.event).category);
    }
    // Entries refer to alerts by position, so alerts_ must not be reordered without rebuilding
    // them. Ranked order survives within a category: if alerts 0 and 2 belong to a later category
    // than alert 1, the rows are title, 1, title, 0, 2.
    entries_.clear();
    for (AlertCategory category : allAlertCategories) {
        bool titled = false;
        for (std::size_t at = 0; at < alerts_.size(); ++at) {
            if (categories[at] != category) {
                continue;
            }
            if (!titled) {
                entries_.push_back({category, 0});
                titled = true;
            }
            entries_.push_back({std::nullopt, at});
        }
    }
    endResetModel();
}

std::optional<AlertCategory> AlertListModel::section(int row) const {
    if (row < 0 || row >= rowCount()) {
        return std::nullopt;
    }
    return entries_[static_cast<std::size_t>(row)].section;
}

const AlertListModel::AlertRow* AlertListModel::alertRow(int row) const {
    // The range test must come first because the same condition then reads the entry; row -1 of an
    // invalid index ends here too.
    if (row < 0 || row >= rowCount() || entries_[static_cast<std::size_t>(row)].section) {
        return nullptr;
    }
    return &alerts_[entries_[static_cast<std::size_t>(row)].alert];
}

int AlertListModel::rowOf(const std::string& id) const {
    // Title rows give null and are passed over; the first match wins.
    for (int row = 0; row < rowCount(); ++row) {
        if (const AlertRow* alert = alertRow(row); alert && alert->alert.id == id) {
            return row;
        }
    }
    return -1;
}

int AlertListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant AlertListModel::data(const QModelIndex& index, int role) const {
    if (const auto category = section(index.row())) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return QString::fromUtf8(title(*category));
        }
        return role == sectionRole ? QVariant(true) : QVariant();
    }
    const AlertRow* row = alertRow(index.row());
    if (row == nullptr) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(row->alert.event);
    case Qt::AccessibleTextRole:
        return spokenRow(*row);
    case alertIDRole:
        return QString::fromStdString(row->alert.id);
    case sectionRole:
        return false;
    default:
        return {};
    }
}

Qt::ItemFlags AlertListModel::flags(const QModelIndex& index) const {
    // With no flags at all, a title row is also skipped by the view's arrow keys.
    if (alertRow(index.row()) == nullptr) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

} // namespace velmora
