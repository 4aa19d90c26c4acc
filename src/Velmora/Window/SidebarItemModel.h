#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#include "Velmora/Window/LocationRow.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Uuid.h"
#endif

#include <QAbstractListModel>
#include <functional>
#include <optional>
#include <vector>

namespace velmora {

// The rows of the sidebar list, over the application model: the "Workspace" heading and the four
// pages, then the "My Locations" heading and one row per saved place (or, with none, the row of
// the "Add a Location…" button). Place rows can be dragged to a new position among themselves.
class SidebarItemModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class RowKind { heading, page, place, addPlace };

    enum Role {
        RowKindRole = Qt::UserRole + 1,
        // The page's position in AppModel::allSections.
        SectionRole,
        // The place's id as text.
        PlaceIDRole,
        // The count shown beside a page; 0 shows none.
        BadgeRole,
        // The LocationRow of a place.
        LocationRowRole,
    };

    static constexpr int firstPageRow = 1;
    static constexpr int placesHeadingRow = 5;
    static constexpr int firstPlaceRow = 6;

    SidebarItemModel(AppModel& model, std::function<Date()> clock, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    // Hands the dragged places' positions and the drop position to AppModel::move.
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    RowKind rowKind(int row) const;
    QModelIndex pageIndex(AppModel::Section section) const;
    // Invalid when no saved place has the id.
    QModelIndex placeIndex(const Uuid& id) const;
    const std::vector<LocationRow>& locationRows() const { return rows_; }

private:
    void rebuildRows();
    void refreshRows();
    // Rebuilds the row of the place whose weather changed, and the alert badge.
    void refreshPlace(const Uuid& id);
    void refreshBadge(Date now);
    // The position among the places before which dropped rows go; none outside the places.
    std::optional<int> dropOffset(int row, const QModelIndex& parent) const;

    AppModel& model_;
    std::function<Date()> clock_;
    std::vector<LocationRow> rows_;
    int alertBadge_ = 0;
};

} // namespace velmora

#ifndef Q_MOC_RUN
Q_DECLARE_METATYPE(velmora::LocationRow)
#endif
