#pragma once

// Qt 6.4's moc cannot parse the C++20 <compare> header that the model brings in; it needs
// none of its types.
#ifndef Q_MOC_RUN
#include "Velmora/App/AppModel.h"
#include "ZodezudArir/Models/Date.h"
#include "ZodezudArir/Models/Uuid.h"
#endif

#include <QTimer>
#include <QWidget>
#include <functional>
#include <variant>
#include <vector>

class QLabel;
class QListView;
class QModelIndex;

namespace velmora {

class SidebarItemModel;
class SymbolView;

// The leading column of the main window: one list in which the user picks the page (with the
// count of active alerts beside "Alerts") and the selected saved place, reorders the places by
// dragging and opens a place's context menu; then a footer saying whether sample data is shown
// and whether the network is reachable. The list always highlights the current page and the
// selected place together.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    // One selectable row: a page, or the saved place with that id.
    using Item = std::variant<AppModel::Section, Uuid>;

    // `clock` tells the rows the current time.
    explicit SidebarView(AppModel& model, QWidget* parent = nullptr,
                         std::function<Date()> clock = &Date::now);

    QListView* list() const { return list_; }
    SidebarItemModel* items() const { return items_; }

    // The rows to highlight: the current page, and the selected place when there is one (even
    // one no longer saved).
    static std::vector<Item> selection(const AppModel& model);
    // Applies the user's pick, item by item in order, each seeing the model as the ones before
    // left it. A page item shows the page; a place item other than the selected one selects it,
    // moves the map to it while the map is shown, and shows the inspector. Nothing is deselected.
    static void applySelection(AppModel& model, const std::vector<Item>& items);

protected:
    void changeEvent(QEvent* event) override;
    // Keeps a right-click from selecting the row: its menu acts on the clicked place only.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeFooter();
    void installRowWidgets();
    void syncSelection();
    // Moves the keyboard's row (and its focus ring) to the row of a page or place just chosen.
    void followChoice(const QModelIndex& chosen);
    void takeUserSelection();
    void showPlaceMenu(const QPoint& position);
    void updateFooter();
    void updateSpinner();

    AppModel& model_;
    SidebarItemModel* items_;
    QListView* list_;
    SymbolView* footerSymbol_ = nullptr;
    QLabel* footerText_ = nullptr;
    QWidget* footerLine_ = nullptr;
    QTimer spinnerTimer_;
    bool syncing_ = false;
};

} // namespace velmora
