#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/WeatherAlert.h"
#endif

#include <QSplitter>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListView;
class QPushButton;

namespace velmora {

class AlertDetailView;
class AlertListModel;
class SourceLine;
class SymbolView;

// The alerts page: every active alert of the saved places and of the regional areas, once
// each, ranked and grouped by category, beside the full text of the selected one. The scope
// narrows the regional alerts to those that touch a saved place. It loads nothing: it shows
// what the model holds, again whenever that changes.
class AlertsView : public QSplitter {
    Q_OBJECT
public:
    using Clock = std::function<Date()>;

    // Starts with the scope "My Locations" and the first ranked alert selected.
    explicit AlertsView(AppModel& model, QWidget* parent = nullptr, Clock clock = &Date::now);
    ~AlertsView() override;

    // The id of the selected alert; it stays while the alert is out of the list.
    const std::optional<std::string>& selection() const { return selection_; }
    void setSelection(std::optional<std::string> id);
    // True for "My Locations", false for all areas.
    bool onlyMine() const { return onlyMine_; }
    void setOnlyMine(bool onlyMine);

    // The listed alerts, ranked, at the clock's current time.
    std::vector<WeatherAlert> alerts() const;
    // The detail placeholder's text, given whether the ranked list is empty.
    std::string emptyMessage(bool rankedIsEmpty) const;
    // The all-areas segment's label, such as "All of NY, PA".
    static std::string allAreasLabel(const std::vector<std::string>& areas);

    // The detail of the selected alert; null while the placeholder shows.
    AlertDetailView* detail() const { return detail_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildListColumn();
    void applyColors();
    QWidget* buildScope();
    QWidget* buildDetailPane();
    QWidget* buildPlaceholder();

    // Model changes often come in bursts; they are drawn once the burst is over.
    void scheduleRedraw();
    void redraw();
    void showSelectionInList();
    void showDetail();
    void showPlaceholder(bool listIsEmpty, const std::string& message);
    void showSourceLine();
    void listSelectionChanged();
    // The regional alerts that the scope lets through, read in place in the model's list.
    std::vector<const WeatherAlert*> regionalInScope(Date now) const;

    AppModel& model_;
    Clock clock_;
    std::optional<std::string> selection_;
    bool onlyMine_ = true;
    bool redrawPending_ = false;
    bool showingSelection_ = false;

    AlertListModel* rows_;
    QPushButton* myLocations_ = nullptr;
    QPushButton* allAreas_ = nullptr;
    QListView* list_ = nullptr;
    QLabel* noAlerts_ = nullptr;
    SourceLine* sourceLine_ = nullptr;
    QWidget* detailPane_ = nullptr;
    QWidget* placeholder_ = nullptr;
    SymbolView* placeholderSymbol_ = nullptr;
    QLabel* placeholderTitle_ = nullptr;
    QLabel* placeholderMessage_ = nullptr;
    AlertDetailView* detail_ = nullptr;
};

} // namespace velmora
