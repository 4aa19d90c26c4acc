#pragma once

#ifndef Q_MOC_RUN
#include "Velmora/Pages/LakeEffect/CompareRow.h"
#include "Velmora/Pages/LakeEffect/SnowCell.h"
#include "Velmora/Pages/LakeEffect/SortOrder.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QAbstractTableModel>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The rows of the town-by-town table, in the order the page sorted them. The display role of
// each cell is its text; the delegate draws the rest (arrows, bars, alert colours) from the row.
class CompareTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class Column { place, wind, gust, temperature, snow24, snow24to48, alert };

    struct ColumnInfo {
        const char* title;
        SortOrder::Key key;
        int minimumWidth;
        int idealWidth;
    };
    static const std::array<ColumnInfo, 7>& columns();
    // The column that sorts by `key`.
    static int columnOf(SortOrder::Key key);

    explicit CompareTableModel(QObject* parent = nullptr);

    void setRows(std::vector<CompareRow> rows, double maxSnow, const WeatherFormatter& formatter);
    const std::vector<CompareRow>& rows() const { return rows_; }
    const CompareRow& row(int index) const { return rows_.at(index); }
    // The row with `id`; none when no row has it.
    std::optional<int> indexOf(const std::string& id) const;
    const WeatherFormatter& formatter() const { return formatter_; }
    SnowCell snowCell(const CompareRow& row, Column column) const;

    // A cell's text as the table shows it.
    std::string text(const CompareRow& row, Column column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::string windText(const CompareRow& row) const;
    std::string gustText(const CompareRow& row) const;
    std::string temperatureText(const CompareRow& row) const;
    static std::string alertText(const CompareRow& row);

    std::vector<CompareRow> rows_;
    double maxSnow_ = 0;
    WeatherFormatter formatter_{UnitPreferences::us};
};

} // namespace velmora
