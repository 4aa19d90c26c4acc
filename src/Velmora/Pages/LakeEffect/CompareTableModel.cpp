/*
 * Serves the comparison rows to Qt's views as a flat, read-only table of seven columns. The rows
 * arrive already sorted along with the snow scale and the formatter, and all three are replaced
 * together in one model reset. Requests for a cell go through `data`, which picks the row and
 * hands it to `text` or to a `SnowCell`. The column table ties each position to its title, sort
 * key and widths, and must keep the order of the `Column` enum.
 */
#include "Velmora/Pages/LakeEffect/CompareTableModel.h"

#include "Velmora/Components/ToolTipText.h"

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

constexpr const char* loadingMark = "\u2026";
constexpr const char* noValueMark = "\u2013";

} // namespace

// `data` casts a column number straight to `Column`, so entry 3 must describe
// `Column::temperature`, and so on. A new column needs its entry at the same place as its
// enumerator, and the array size raised in both declaration and definition.
const std::array<CompareTableModel::ColumnInfo, 7>& CompareTableModel::columns() {
    static const std::array<ColumnInfo, 7> all = {{
        {"Place", SortOrder::Key::name, 120, 148},
        {"Wind (obs.)", SortOrder::Key::windSort, 96, 104},
        {"Gust", SortOrder::Key::gustSort, 44, 48},
        {"Temp", SortOrder::Key::tempSort, 40, 44},
        {"Snow 0\u201324 h", SortOrder::Key::snow24Sort, 84, 96},
        {"Snow 24\u201348 h", SortOrder::Key::snow48Sort, 84, 96},
        {"Top alert", SortOrder::Key::alertSort, 100, 130},
    }};
    return all;
}

// Gives the key's position in `columns()`: `gustSort` is found at 2. A key without an entry would
// give 7, one past the last section.
int CompareTableModel::columnOf(SortOrder::Key key) {
    const auto& all = columns();
    const auto found = std::find_if(all.begin(), all.end(),
                                    [key](const ColumnInfo& column) { return column.key == key; });
    return static_cast<int>(found - all.begin());
}

CompareTableModel::CompareTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void CompareTableModel::setRows(std::vector<CompareRow> rows, double maxSnow,
                                const WeatherFormatter& formatter) {
    // Everything the cells depend on changes between the begin and end calls, so views never see
    // new rows with the old scale or units. The reset drops the views' selection and current
    // index, which the caller has to restore, and references obtained earlier from `row` or `rows`
    // no longer hold.
    beginResetModel();
    rows_ = std::move(rows);
    maxSnow_ = maxSnow;
    formatter_ = formatter;
    endResetModel();
}

// Row numbers change with each sort, so a selection is kept by id and looked up here after a
// reset. With duplicate ids the first row wins.
std::optional<int> CompareTableModel::indexOf(const std::string& id) const {
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&id](const CompareRow& row) { return row.id == id; });
    if (found == rows_.end()) {
        return std::nullopt;
    }
    return static_cast<int>(found - rows_.begin());
}

// Every column except `snow24` is taken for the second day, so pass only the two snow columns.
SnowCell CompareTableModel::snowCell(const CompareRow& row, Column column) const {
    return SnowCell{column == Column::snow24 ? row.snow24 : row.snow24to48, maxSnow_, formatter_};
}

std::string CompareTableModel::text(const CompareRow& row, Column column) const {
    switch (column) {
    case Column::place:
        return row.name;
    case Column::wind:
        return windText(row);
    case Column::gust:
        return gustText(row);
    case Column::temperature:
        return temperatureText(row);
    case Column::snow24:
    case Column::snow24to48:
        return snowCell(row, column).text();
    case Column::alert:
        return alertText(row);
    }
    return {};
}

// The loading mark shows only while there is no observation; a row that is reloading keeps its
// last wind. This is the one text that tells loading from missing, as gust and temperature stay
// blank in both cases.
std::string CompareTableModel::windText(const CompareRow& row) const {
    if (row.isLoading && !row.observation) {
        return loadingMark;
    }
    if (!row.observation) {
        return formatter_.wind(std::nullopt, std::nullopt);
    }
    return formatter_.wind(row.observation->windDirectionDegrees, row.observation->windSpeedKmh);
}

// Blank means no observation at all; the dash means the station reported but gave no gust.
std::string CompareTableModel::gustText(const CompareRow& row) const {
    if (!row.observation) {
        return {};
    }
    if (!row.observation->windGustKmh) {
        return noValueMark;
    }
    return formatter_.speed(row.observation->windGustKmh);
}

std::string CompareTableModel::temperatureText(const CompareRow& row) const {
    if (!row.observation) {
        return {};
    }
    return formatter_.temperature(row.observation->temperatureC, false);
}

// An alert wins over a failure: a row whose observation failed still names its alert. "None" needs
// both to be absent.
std::string CompareTableModel::alertText(const CompareRow& row) {
    if (row.alert) {
        return row.alert->event;
    }
    if (row.error) {
        return row.error->title();
    }
    return "None";
}

int CompareTableModel::rowCount(const QModelIndex& parent) const {
    // Qt asks for the children of a cell through a valid parent; a flat table has to answer 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CompareTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns().size());
}

QVariant CompareTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const CompareRow& shown = rows_[index.row()];
    const auto column = static_cast<Column>(index.column());
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(text(shown, column));
    }
    // The place's second line, its area, is not part of the display text, so the tooltip adds it.
    if (role == Qt::ToolTipRole && column == Column::place) {
        return toolTipText(shown.name + "\n" + shown.area);
    }
    if (role == Qt::ToolTipRole && column == Column::alert) {
        return toolTipText(text(shown, column));
    }
    // Spoken text covers what is only drawn: the saved star becomes a word, as in "Saved, Home, My
    // location", and the snow bars get their own label.
    if (role == Qt::AccessibleTextRole) {
        if (column == Column::snow24 || column == Column::snow24to48) {
            return QString::fromStdString(snowCell(shown, column).accessibleLabel());
        }
        if (column == Column::place) {
            return QString::fromStdString((shown.isSaved ? "Saved, " : "") + shown.name + ", " +
                                          shown.area);
        }
        return QString::fromStdString(text(shown, column));
    }
    return {};
}

QVariant CompareTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // A title cut short by the sort arrow still reads whole in its tooltip.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::ToolTipRole) ||
        section < 0 || section >= columnCount()) {
        return {};
    }
    // Titles such as "Snow 0–24 h" hold an en dash, which is outside Latin-1, so they are decoded
    // as UTF-8.
    return QString::fromUtf8(columns()[section].title);
}

} // namespace velmora
