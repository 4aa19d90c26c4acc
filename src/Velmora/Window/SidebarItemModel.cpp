/*
 * Turns the application model into one flat list for the sidebar: fixed heading and page rows
 * first, then one row per saved place. The display rows and alert count are cached here and
 * rebuilt when the application model signals a change, and data() answers the view mostly from
 * that cache. Each cached row stands at the same offset as its place in the application model, and
 * the conversions between rows, places and drag data depend on that. A drop is passed to the
 * application model, and this list takes up a new order when locationsChanged arrives.
 */
#include "Velmora/Window/SidebarItemModel.h"

#include "Velmora/Theme/Icons.h"
#include "Velmora/Window/SidebarView.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <algorithm>
#include <set>
#include <utility>

namespace velmora {
namespace {

const QString placeOffsetsType = QStringLiteral("application/x-velmora-place-offsets");

const char* pageSymbol(AppModel::Section section) {
    switch (section) {
    case AppModel::Section::map:
        return "map";
    case AppModel::Section::lakeEffect:
        return "wind.snow";
    case AppModel::Section::alerts:
        return "exclamationmark.triangle";
    case AppModel::Section::journal:
        return "book.closed";
    }
    return "map";
}

// The row must be a page row, as data() ensures through rowKind: row 3 gives allSections[2].
AppModel::Section pageAt(int row) {
    return AppModel::allSections[static_cast<std::size_t>(row - SidebarItemModel::firstPageRow)];
}

int pageRow(AppModel::Section section) {
    const auto* found =
        std::find(AppModel::allSections.begin(), AppModel::allSections.end(), section);
    return SidebarItemModel::firstPageRow + static_cast<int>(found - AppModel::allSections.begin());
}

} // namespace

SidebarItemModel::SidebarItemModel(AppModel& model, std::function<Date()> clock, QObject* parent)
    : QAbstractListModel(parent), model_(model), clock_(std::move(clock)) {
    // A change to the saved places resets the whole list, so views drop their selection and row
    // widgets and must put them back.
    connect(&model_, &AppModel::locationsChanged, this, [this] {
        beginResetModel();
        rebuildRows();
        endResetModel();
    });
    connect(&model_, &AppModel::weatherChanged, this, &SidebarItemModel::refreshPlace);
    connect(&model_, &AppModel::settingsChanged, this, &SidebarItemModel::refreshRows);
    rebuildRows();
}

void SidebarItemModel::rebuildRows() {
    // One clock reading serves all rows and the badge, so they agree on what is current.
    const Date now = clock_();
    rows_.clear();
    for (const SavedLocation& place : model_.locations()) {
        rows_.push_back(
            LocationRow::make(place, model_.weather(place.id), model_.settings().units, now));
    }
    alertBadge_ = model_.activeAlertCount(now);
}

void SidebarItemModel::refreshPlace(const Uuid& id) {
    const Date now = clock_();
    const auto& places = model_.locations();
    // Checking both sizes keeps the loop inside rows_ if the places have already changed but the
    // rows have not yet been rebuilt.
    for (std::size_t offset = 0; offset < places.size() && offset < rows_.size(); ++offset) {
        if (places[offset].id == id) {
            rows_[offset] =
                LocationRow::make(places[offset], model_.weather(id), model_.settings().units, now);
            const QModelIndex changed = index(firstPlaceRow + static_cast<int>(offset));
            emit dataChanged(changed, changed);
        }
    }
    refreshBadge(now);
}

void SidebarItemModel::refreshBadge(Date now) {
    const int badge = model_.activeAlertCount(now);
    if (badge != alertBadge_) {
        alertBadge_ = badge;
        const QModelIndex alerts = pageIndex(AppModel::Section::alerts);
        emit dataChanged(alerts, alerts, {BadgeRole});
    }
}

// Announces changed data instead of a reset, so the selection and row widgets stay; with three
// places it reports rows 6 to 8. This relies on a settings change leaving the number of places
// alone.
void SidebarItemModel::refreshRows() {
    rebuildRows();
    const QModelIndex alerts = pageIndex(AppModel::Section::alerts);
    emit dataChanged(alerts, alerts, {BadgeRole});
    if (!rows_.empty()) {
        emit dataChanged(index(firstPlaceRow),
                         index(firstPlaceRow + static_cast<int>(rows_.size()) - 1));
    }
}

int SidebarItemModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // The place section has at least one row, taken by the add row when nothing is saved: 0 places
    // give 7 rows, 1 also gives 7, and 3 give 9.
    return firstPlaceRow + std::max(1, static_cast<int>(rows_.size()));
}

// Headings are tested first, so rows 1 to 4 are left as pages, and what row 6 holds depends on
// whether a place is saved.
SidebarItemModel::RowKind SidebarItemModel::rowKind(int row) const {
    if (row == 0 || row == placesHeadingRow) {
        return RowKind::heading;
    }
    if (row < placesHeadingRow) {
        return RowKind::page;
    }
    return rows_.empty() ? RowKind::addPlace : RowKind::place;
}

QVariant SidebarItemModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const int row = index.row();
    const RowKind kind = rowKind(row);
    if (role == RowKindRole) {
        return static_cast<int>(kind);
    }
    switch (kind) {
    case RowKind::heading:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return row == 0 ? tr("Workspace") : tr("My Locations");
        }
        return {};
    case RowKind::page: {
        const AppModel::Section section = pageAt(row);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: {
            const std::string_view name = title(section);
            return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        }
        case Qt::DecorationRole:
            return Icons::icon(pageSymbol(section));
        case SectionRole:
            return row - firstPageRow;
        case BadgeRole:
            return section == AppModel::Section::alerts ? alertBadge_ : 0;
        default:
            return {};
        }
    }
    case RowKind::place: {
        const LocationRow& place = rows_[static_cast<std::size_t>(row - firstPlaceRow)];
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return QString::fromStdString(place.name);
        case Qt::AccessibleDescriptionRole:
            return QString::fromStdString(place.accessibilityValue);
        case PlaceIDRole:
            return QString::fromStdString(
                model_.locations()[static_cast<std::size_t>(row - firstPlaceRow)].id.uuidString());
        case LocationRowRole:
            return QVariant::fromValue(place);
        default:
            return {};
        }
    }
    case RowKind::addPlace:
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return tr("Add a Location\u2026");
        }
        return {};
    }
    return {};
}

Qt::ItemFlags SidebarItemModel::flags(const QModelIndex& index) const {
    // Drops land between rows, never on one.
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    switch (rowKind(index.row())) {
    case RowKind::page:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case RowKind::place:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    case RowKind::heading:
        // Not enabled, so the arrow keys pass over it.
        return Qt::NoItemFlags;
    case RowKind::addPlace:
        return Qt::ItemIsEnabled;
    }
    return Qt::NoItemFlags;
}

QModelIndex SidebarItemModel::pageIndex(AppModel::Section section) const {
    return index(pageRow(section));
}

QModelIndex SidebarItemModel::placeIndex(const Uuid& id) const {
    const auto& places = model_.locations();
    const auto found = std::find_if(places.begin(), places.end(),
                                    [&id](const SavedLocation& place) { return place.id == id; });
    if (found == places.end()) {
        return {};
    }
    return index(firstPlaceRow + static_cast<int>(found - places.begin()));
}

QStringList SidebarItemModel::mimeTypes() const {
    return {placeOffsetsType};
}

// A selection may mix pages with places, so other rows are skipped. Each place goes in as one int
// offset, row 8 as 2, and dropMimeData must read the same type back. The caller takes ownership of
// the result.
QMimeData* SidebarItemModel::mimeData(const QModelIndexList& indexes) const {
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    for (const QModelIndex& index : indexes) {
        if (index.isValid() && rowKind(index.row()) == RowKind::place) {
            stream << index.row() - firstPlaceRow;
        }
    }
    auto* data = new QMimeData;
    data->setData(placeOffsetsType, encoded);
    return data;
}

Qt::DropActions SidebarItemModel::supportedDropActions() const {
    return Qt::MoveAction;
}

// Converts the view's insertion row to a place offset from 0 to count. With three places, row 6
// means before the first, row 9 means after the last, and row 5 gives -1 and is refused.
std::optional<int> SidebarItemModel::dropOffset(int row, const QModelIndex& parent) const {
    if (parent.isValid()) {
        return std::nullopt;
    }
    const int count = static_cast<int>(rows_.size());
    // Qt passes -1 when the drop is on no particular row, such as the empty space under the list;
    // the places then go to the end.
    if (row == -1) {
        return count;
    }
    const int offset = row - firstPlaceRow;
    if (offset < 0 || offset > count) {
        return std::nullopt;
    }
    return offset;
}

bool SidebarItemModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                       const QModelIndex& parent) const {
    return action == Qt::MoveAction && data->hasFormat(placeOffsetsType) &&
           dropOffset(row, parent).has_value();
}

bool SidebarItemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                    int column, const QModelIndex& parent) {
    // Repeating the check guarantees that dropOffset holds a value when it is dereferenced below.
    if (!canDropMimeData(data, action, row, column, parent)) {
        return false;
    }
    // The set sorts the offsets and merges repeats, so the order in which rows were selected does
    // not matter.
    std::set<int> offsets;
    QDataStream stream(data->data(placeOffsetsType));
    while (!stream.atEnd()) {
        int offset = 0;
        stream >> offset;
        offsets.insert(offset);
    }
    if (offsets.empty()) {
        return false;
    }
    // The drop offset refers to the list before anything is moved. removeRows is not overridden,
    // so the view's own attempt to remove the dragged rows after a move does nothing, and the
    // application model alone sets the order.
    model_.move(offsets, *dropOffset(row, parent));
    return true;
}

} // namespace velmora
