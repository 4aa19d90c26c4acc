#pragma once

#include "Velmora/Components/SourceLine.h"
#include "Velmora/Pages/LakeEffect/ComparisonSection.h"

#ifndef Q_MOC_RUN
#include "Velmora/Pages/LakeEffect/CompareRow.h"
#include "Velmora/Pages/LakeEffect/SortOrder.h"
#include "ZodezudArir/Models/Coordinate.h"
#endif

#include <QScrollArea>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QPushButton;

namespace velmora {

class AppModel;
class LimitsCard;
class ReportsSection;
class WindOverLakesCard;

// The "Lake Effect" page: where lake-effect snow is expected and what it is doing now across
// Western New York. The wind over the lakes and the page's limits, the town-by-town comparison
// of the saved and the 20 built-in places, and the official storm reports of the last 48 hours.
// It loads nothing itself: it asks the model for the built-in places when it first comes on
// screen with nothing loaded, and on Refresh.
class LakeEffectView : public QScrollArea {
    Q_OBJECT
public:
    // `clock` tells the rows, the footnote and the source lines the current time.
    explicit LakeEffectView(AppModel& model, SourceLine::Clock clock = &Date::now,
                            QWidget* parent = nullptr);

    // The saved places, then the built-in places, sorted by `sortOrder`.
    std::vector<CompareRow> rows() const;
    // The amount a full snow bar stands for: the largest forecast of the rows, at least 6 in.
    static double maxSnow(const std::vector<CompareRow>& rows);
    // The place of a row; none for a saved place removed since.
    std::optional<Coordinate> coordinate(const std::string& id) const;
    // The footnote under the table.
    std::string sourcesText() const;
    // The row menu for the ids it is opened for; only the first id counts.
    std::vector<ComparisonSection::MenuItem> menuItems(const std::vector<std::string>& ids);

    const SortOrder& sortOrder() const { return sortOrder_; }
    void chooseSort(SortOrder::Key key);
    const std::optional<std::string>& tableSelection() const { return tableSelection_; }

    // The wind card and the limits card stand side by side from this content width on.
    static constexpr int sideBySideWidth = 320 + 16 + 260;
    bool showsCardsSideBySide() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* makeHeader();
    void arrangeCards();
    void rebuild();
    void rebuildReports();
    void showOnMap(const Coordinate& coordinate);

    AppModel& model_;
    SourceLine::Clock clock_;
    SortOrder sortOrder_ = SortOrder::initial();
    std::optional<std::string> tableSelection_;
    bool hasAppeared_ = false;

    QWidget* subtitle_ = nullptr;
    QPushButton* refreshButton_ = nullptr;
    QBoxLayout* cards_ = nullptr;
    WindOverLakesCard* windCard_ = nullptr;
    LimitsCard* limitsCard_ = nullptr;
    ComparisonSection* comparison_ = nullptr;
    ReportsSection* reports_ = nullptr;
};

} // namespace velmora
