#pragma once

#ifndef Q_MOC_RUN
#include "Velmora/Pages/LakeEffect/CompareRow.h"
#include "Velmora/Pages/LakeEffect/SortOrder.h"
#include "ZodezudArir/Models/WeatherFormatter.h"
#endif

#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QMenu;
class QTableView;

namespace velmora {

class CompareTableModel;

// "Town by town": the sortable table of the saved and the built-in places, its row menu and the
// footnote naming the sources. The page owns the rows, their order and the selection; this
// section shows them and reports what the user chose.
class ComparisonSection : public QWidget {
    Q_OBJECT
public:
    struct MenuItem {
        std::string title;
        std::function<void()> action;
    };

    struct Actions {
        // A click on a column title.
        std::function<void(SortOrder::Key)> chooseSort;
        // The selected row's id, none when no row is selected.
        std::function<void(std::optional<std::string>)> select;
        // The row menu for the ids it is opened for.
        std::function<std::vector<MenuItem>(const std::vector<std::string>&)> menuItems;
    };

    static constexpr int idealTableHeight = 560;

    explicit ComparisonSection(Actions actions, QWidget* parent = nullptr);

    struct Content {
        std::vector<CompareRow> rows;
        double maxSnow = 0;
        UnitPreferences units;
        SortOrder sortOrder;
        std::optional<std::string> selection;
        std::string footnote;
    };
    void setContent(Content content);

    QTableView* table() const { return table_; }
    CompareTableModel* model() const { return model_; }

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyColors();
    void sizeColumns(const WeatherFormatter& formatter);
    void keepMinimumWidth(int section, int width);
    void showMenu(const QPoint& position);
    void addSortMenu(QMenu& menu);
    void reportSelection();

    Actions actions_;
    CompareTableModel* model_;
    QTableView* table_;
    QLabel* footnote_;
    bool restoringSelection_ = false;
    std::optional<UnitPreferences> sizedFor_;
};

} // namespace velmora
