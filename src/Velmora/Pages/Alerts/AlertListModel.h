#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "ZodezudArir/Models/AlertCategory.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#endif

#include <QAbstractListModel>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The alerts page's list: the ranked alerts under one title row per category that has any, in
// category order. Title rows can be neither selected nor focused.
class AlertListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // What one alert's row shows.
    struct AlertRow {
        WeatherAlert alert;
        // The time left, such as "3 hr 20 min"; none without an end or once it has passed.
        std::optional<std::string> endsIn;
        // The affected saved places' names joined by ", "; empty for none.
        std::string places;
    };

    enum Role { alertIDRole = Qt::UserRole + 1, sectionRole };

    explicit AlertListModel(QObject* parent = nullptr);

    // Replaces the list with `alerts`, given in ranked order.
    void setAlerts(std::vector<AlertRow> alerts);

    // The category of a title row; none for an alert row.
    std::optional<AlertCategory> section(int row) const;
    // The alert of an alert row; null for a title row.
    const AlertRow* alertRow(int row) const;
    // The row of the alert with `id`; -1 when it is not listed.
    int rowOf(const std::string& id) const;
    const std::vector<AlertRow>& alerts() const { return alerts_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Entry {
        std::optional<AlertCategory> section;
        std::size_t alert = 0;
    };

    std::vector<AlertRow> alerts_;
    std::vector<Entry> entries_;
};

} // namespace velmora
