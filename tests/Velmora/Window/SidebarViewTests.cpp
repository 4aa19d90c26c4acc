/*
 * Runs the sidebar against a real app model whose clock, network answers and reachability come
 * from a harness. It checks both directions: model changes must reach the rows, highlight, badge
 * and footer, and clicks, drops and keys on the list must reach the model. Each test calls `start`
 * first, as the view does not exist before it. Tests that load data then supply the answers, wait
 * for the model to settle and only after that read the rows.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/App/ReachabilitySource.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Theme/Theme.h"
#include "Velmora/Window/LocationRow.h"
#include "Velmora/Window/SidebarItemModel.h"
#include "Velmora/Window/SidebarView.h"
#include "ZodezudArir/Models/WeatherFormatter.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Section = AppModel::Section;
using Item = SidebarView::Item;

class SidebarViewTests : public testing::Test {
protected:
    // Declared before the view, since members are destroyed in reverse order and the view holds on
    // to the harness's model and clock.
    test::AppModelHarness harness;
    SavedLocation a = test::savedPlace("Buffalo", {42.8864, -78.8784});
    SavedLocation b = test::savedPlace("Orchard Park", {42.7676, -78.7439});
    SavedLocation c = test::savedPlace("Rochester", {43.1566, -77.6088});
    // Made after the harness, so it goes before the model does.
    std::unique_ptr<SidebarView> sidebar;

    // Saves the places before the model starts, so that the model begins with them, and builds the
    // view last because it needs the running model. The helpers below dereference `sidebar` and
    // must not be used before this call.
    AppModel& start(const std::vector<SavedLocation>& places) {
        harness.saveLocations(places);
        AppModel& model = harness.startModel();
        sidebar =
            std::make_unique<SidebarView>(model, nullptr, [this] { return harness.clock.now(); });
        return model;
    }

    // Loads every place with the alerts `alertsAt` gives for its coordinate.
    void loadAlerts(AppModel& model,
                    const std::function<std::vector<WeatherAlert>(const Coordinate&)>& alertsAt) {
        // Every kind of request gets an answer, not just alerts, so that no other part of a
        // place's load is left waiting.
        harness.live.answerEverything(harness.clock.now());
        harness.live.alerts->pointAlerts.answerAll([alertsAt, this](const Coordinate& point) {
            return test::fetched(alertsAt(point), harness.clock.now());
        });
        harness.queue->drain();
        // Both conditions are needed: a place that has not begun to load is not loading either,
        // and an earlier result can still be there while a new load runs. The helper returns void
        // because the ASSERT macros need that.
        ASSERT_TRUE(test::settleUntil(harness, [&] {
            return std::all_of(model.locations().begin(), model.locations().end(),
                               [&](const SavedLocation& place) {
                                   const auto weather = model.weather(place.id);
                                   return weather.alerts.fetched && !weather.alerts.isLoading;
                               });
        }));
    }

    SidebarItemModel& items() const { return *sidebar->items(); }
    QString display(int row) const { return items().index(row).data().toString(); }
    // The selection model promises no order, so the rows are sorted. Pages stand above places,
    // which is why the tests list the page's row first.
    std::vector<int> highlightedRows() const {
        std::vector<int> rows;
        for (const QModelIndex& index : sidebar->list()->selectionModel()->selectedIndexes()) {
            rows.push_back(index.row());
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    int placeRow(const SavedLocation& place) const { return items().placeIndex(place.id).row(); }
    int pageRow(Section section) const { return items().pageIndex(section).row(); }
    // A click as the list reports it: the new selection replaces the old one.
    void
    click(int row,
          QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect) const {
        // Works on the selection model directly, without a mouse event. With the default flags
        // only the clicked row stays selected, so the view itself has to bring back the other
        // highlight.
        sidebar->list()->selectionModel()->select(items().index(row), flags);
    }
    // The list hides the widgets of rows it rebuilt at once and deletes them later.
    QToolButton* button(const char* name) const {
        // `isHidden` asks for the parent's own hidden flag, not whether it is on screen, so this
        // also works in the tests that never show the sidebar.
        for (QToolButton* found : sidebar->list()->findChildren<QToolButton*>(name)) {
            if (found->parentWidget() != nullptr && !found->parentWidget()->isHidden()) {
                return found;
            }
        }
        return nullptr;
    }
};

TEST_F(SidebarViewTests, ListsThePagesThenTheSavedPlaces) {
    start({a, b});
    // Two headings, four pages and two places make eight rows: the headings are rows 0 and 5, and
    // the places begin at row 6.
    ASSERT_EQ(items().rowCount(), 8);
    const std::vector<QString> texts = {"Workspace", "Map",           "Lake Effect",
                                        "Alerts",    "Storm Journal", "My Locations",
                                        "Buffalo",   "Orchard Park"};
    for (int row = 0; row < 8; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(display(row), texts[static_cast<std::size_t>(row)]);
    }
    // The heading must not be selectable, while a place has to be draggable for reordering.
    EXPECT_EQ(items().flags(items().index(0)) & Qt::ItemIsSelectable, 0);
    EXPECT_NE(items().flags(items().index(placeRow(b))) & Qt::ItemIsDragEnabled, 0);
    EXPECT_EQ(items().index(placeRow(b)).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("Orchard Park"));

    QToolButton* add = button("addLocationButton");
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->accessibleName(), QStringLiteral("Add location"));
    EXPECT_EQ(add->toolTip(), QStringLiteral("Add Location (Ctrl+N)"));
    EXPECT_EQ(button("addFirstLocationButton"), nullptr);
}

TEST_F(SidebarViewTests, WithoutPlacesOffersToAddTheFirstOne) {
    AppModel& model = start({});
    // The six fixed rows and one row that stands in for the missing places.
    ASSERT_EQ(items().rowCount(), 7);
    EXPECT_EQ(items().rowKind(6), SidebarItemModel::RowKind::addPlace);
    QToolButton* addFirst = button("addFirstLocationButton");
    ASSERT_NE(addFirst, nullptr);
    EXPECT_EQ(addFirst->text(), QStringLiteral("Add a Location\u2026"));
    EXPECT_NE(button("addLocationButton"), nullptr);
    EXPECT_EQ(items().index(pageRow(Section::alerts)).data(SidebarItemModel::BadgeRole), 0);
    addFirst->click();
    EXPECT_TRUE(model.showAddLocation());

    // Closes the form again; the value left by the first button would otherwise satisfy the check
    // on the second.
    model.setShowAddLocation(false);
    button("addLocationButton")->click();
    EXPECT_TRUE(model.showAddLocation());

    // The answers are in place before the place is added, and the wait is needed because the new
    // place does not have to be in the list when `addLocation` returns.
    harness.live.answerEverything(harness.clock.now());
    model.addLocation("Buffalo", {42.8864, -78.8784}, std::nullopt);
    ASSERT_TRUE(test::settleUntil(harness, [&] { return !model.locations().empty(); }));
    // Lets the list finish its pending work, such as deleting the widgets of rebuilt rows, before
    // the rows and buttons are looked up.
    test::drainEvents();
    // The new place takes over row 6 from the offer, and the offer's button has to go with it.
    EXPECT_EQ(items().rowKind(6), SidebarItemModel::RowKind::place);
    EXPECT_EQ(button("addFirstLocationButton"), nullptr);
    EXPECT_NE(button("addLocationButton"), nullptr);
}

TEST_F(SidebarViewTests, HighlightsTheCurrentPageAndTheSelectedPlace) {
    AppModel& model = start({a, b});
    // A fresh model shows the map page and has the first saved place selected, so rows 1 and 6 are
    // highlighted.
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::map), placeRow(a)}));
    model.setSection(Section::journal);
    model.setSelectedLocationID(b.id);
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::journal), placeRow(b)}));
    // A selected id of no saved place highlights no place row.
    model.setSelectedLocationID(Uuid::random());
    EXPECT_EQ(highlightedRows(), std::vector{pageRow(Section::journal)});
    // The selection is still a page and a place: it carries the unknown id as the model has it,
    // and only the lookup of its row finds nothing.
    EXPECT_EQ(SidebarView::selection(model).size(), 2u);
}

TEST_F(SidebarViewTests, ClicksPickThePageOrThePlaceAndKeepBothHighlighted) {
    AppModel& model = start({a, b});
    // The inspector starts hidden, so that its showing again can only come from the click on the
    // place.
    model.setShowInspector(false);
    click(placeRow(b));
    EXPECT_EQ(model.selectedLocationID(), b.id);
    EXPECT_TRUE(model.showInspector());
    ASSERT_TRUE(model.mapFocus().has_value());
    EXPECT_EQ(model.mapFocus()->center, b.coordinate);
    // The click left only the place's row selected; the page's row is back because the view
    // restores the highlight from the model.
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::map), placeRow(b)}));

    // The reverse case: picking a page replaces the page only, and the place keeps both its
    // selection and its highlight.
    click(pageRow(Section::journal));
    EXPECT_EQ(model.section(), Section::journal);
    EXPECT_EQ(model.selectedLocationID(), b.id);
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::journal), placeRow(b)}));

    // Taking the place out of the selection leaves it selected.
    click(placeRow(b), QItemSelectionModel::Deselect);
    EXPECT_EQ(model.selectedLocationID(), b.id);
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::journal), placeRow(b)}));

    // A heading cannot be picked.
    click(0);
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::journal), placeRow(b)}));
}

TEST_F(SidebarViewTests, SelectionItemsApplyInOrderEachSeeingTheOnesBefore) {
    // One run of `applySelection`: the page and inspector before it, the items given to it and the
    // state expected after it. Place `a` is selected at the start of every case.
    struct Case {
        const char* name;
        Section page;
        bool inspectorShown;
        std::vector<Item> items;
        Section finalPage;
        Uuid finalPlace;
        // The centre of the map's new focus; none when the focus stays as it was.
        std::optional<Coordinate> focus;
        bool inspectorAfter;
    };
    // An item is compared with the state the items before it left behind. With {b, a} on the map
    // page, b differs from the selected a and moves the map to b; a then differs from b and moves
    // it back, so the focus ends on a as a new one. With {map, b} from the alerts page, the map is
    // already the current page when b is applied, so it moves; with {b, map} the place comes while
    // alerts is still current, and the later page change does not make up for it.
    const Case cases[] = {
        {"map page: another place moves the map",
         Section::map,
         false,
         {b.id},
         Section::map,
         b.id,
         b.coordinate,
         true},
        {"alerts page: the map stays",
         Section::alerts,
         false,
         {b.id},
         Section::alerts,
         b.id,
         std::nullopt,
         true},
        {"the selected place again changes nothing",
         Section::map,
         false,
         {a.id},
         Section::map,
         a.id,
         std::nullopt,
         false},
        {"a page keeps the place and the inspector",
         Section::map,
         false,
         {Section::journal},
         Section::journal,
         a.id,
         std::nullopt,
         false},
        {"the last of two places wins",
         Section::map,
         true,
         {a.id, b.id},
         Section::map,
         b.id,
         b.coordinate,
         true},
        {"the earlier place is applied, then the selected one again",
         Section::map,
         true,
         {b.id, a.id},
         Section::map,
         a.id,
         a.coordinate,
         true},
        {"the last of two pages wins",
         Section::map,
         true,
         {Section::alerts, Section::journal},
         Section::journal,
         a.id,
         std::nullopt,
         true},
        {"the map page first moves the map",
         Section::alerts,
         true,
         {Section::map, b.id},
         Section::map,
         b.id,
         b.coordinate,
         true},
        {"the map page after the place does not",
         Section::alerts,
         true,
         {b.id, Section::map},
         Section::map,
         b.id,
         std::nullopt,
         true},
    };
    AppModel& model = start({a, b});
    // A focus unlike any that a case can produce, with another centre and a span of 5 where a new
    // focus has 0.9, so an untouched focus can be told from a new one.
    const AppModel::MapFocus earlier{{1, 2}, 5, Uuid::random()};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one model, so each pass sets the whole starting state again. The focus
        // is set last, so that nothing done by the other setters can replace it.
        model.setSection(c.page);
        model.setSelectedLocationID(a.id);
        model.setShowInspector(c.inspectorShown);
        model.setMapFocus(earlier);
        SidebarView::applySelection(model, c.items);
        EXPECT_EQ(model.section(), c.finalPage);
        EXPECT_EQ(model.selectedLocationID(), c.finalPlace);
        EXPECT_EQ(model.showInspector(), c.inspectorAfter);
        ASSERT_TRUE(model.mapFocus().has_value());
        if (c.focus) {
            EXPECT_EQ(model.mapFocus()->center, *c.focus);
            EXPECT_EQ(model.mapFocus()->spanDegrees, 0.9);
            // The token has to be new as well, as it marks this as a separate request to move the
            // map.
            EXPECT_NE(model.mapFocus()->token, earlier.token);
        } else {
            // Compares the whole focus with its token, so even a repeated move to the same centre
            // would be noticed.
            EXPECT_EQ(*model.mapFocus(), earlier);
        }
    }
}

TEST_F(SidebarViewTests, PlaceRowsFollowAChangeOfUnits) {
    AppModel& model = start({a});
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.timestamp = harness.clock.now();
    // −10 °C is 14 °F, so the texts of the two unit systems cannot be the same by chance.
    observation.temperatureC = -10;
    harness.live.answerEverything(harness.clock.now());
    harness.live.forecasts->observations.answerAll(
        [observation, at = harness.clock.now()](const PointInfo&) {
            return test::fetched(observation, at);
        });
    harness.queue->drain();
    ASSERT_TRUE(test::settleUntil(harness, [&] {
        const auto weather = model.weather(a.id);
        return weather.observation.fetched && !weather.observation.isLoading;
    }));
    // Reads the row anew on each call, so the same lambda serves before and after the change of
    // units.
    const auto temperature = [&] {
        return items()
            .index(placeRow(a))
            .data(SidebarItemModel::LocationRowRole)
            .value<LocationRow>()
            .temperature;
    };
    // Without this starting point, the checks below could not tell a row that follows the units
    // from one that was metric all along.
    ASSERT_EQ(temperature(), WeatherFormatter(UnitPreferences::us).temperature(-10, false));

    // No events are drained after this, so the row has to be up to date by the time
    // `updateSettings` returns.
    model.updateSettings([](AppSettings& settings) { settings.units = UnitPreferences::metric; });

    EXPECT_EQ(temperature(), WeatherFormatter(UnitPreferences::metric).temperature(-10, false));
    EXPECT_NE(temperature(), WeatherFormatter(UnitPreferences::us).temperature(-10, false));
}

// A load of one place redraws that place's row (and the badge) only: the other rows and the
// pages are left as they are.
TEST_F(SidebarViewTests, ALoadOfOnePlaceChangesOnlyItsRow) {
    AppModel& model = start({a, b});
    loadAlerts(model, [](const Coordinate&) { return std::vector<WeatherAlert>(); });
    // Whatever the first load still has pending is delivered before the connections are made, so
    // that only changes from the refresh are recorded.
    test::drainEvents();
    std::vector<int> changedRows;
    int resets = 0;
    QObject::connect(
        &items(), &QAbstractItemModel::dataChanged,
        [&](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
            // One signal can cover a range of rows, so each row in it is recorded; a signal from
            // the first place to the last would count as a change to both.
            for (int row = first.row(); row <= last.row(); ++row) {
                // The alerts page is let off only when the badge is the sole role named. An empty
                // list of roles means that anything may have changed, so it is recorded.
                if (row != pageRow(Section::alerts) ||
                    roles != QList{int(SidebarItemModel::BadgeRole)}) {
                    changedRows.push_back(row);
                }
            }
        });
    // A reset rebuilds all rows without any `dataChanged`, so it would go unnoticed if it were not
    // counted separately.
    QObject::connect(&items(), &QAbstractItemModel::modelReset, [&] { ++resets; });

    model.refreshLocation(a);
    ASSERT_TRUE(test::settleUntil(harness, [&] { return !model.isLoading(a.id); }));
    test::drainEvents();

    // `all_of` is true for an empty list, so there must be at least one change before the next
    // check means anything.
    ASSERT_FALSE(changedRows.empty());
    EXPECT_TRUE(std::all_of(changedRows.begin(), changedRows.end(),
                            [&](int row) { return row == placeRow(a); }));
    EXPECT_EQ(resets, 0);
}

TEST_F(SidebarViewTests, AlertsBadgeCountsDistinctActiveAlerts) {
    AppModel& model = start({a, b, c});
    const Date now = harness.clock.now();
    // Reported for both Buffalo and Orchard Park, to show that an alert is counted once however
    // many places it covers.
    const WeatherAlert shared = test::activeAlert("shared", "Lake Effect Snow Warning", now + 3600);
    const WeatherAlert own = test::activeAlert("own", "Winter Weather Advisory", now + 3600);
    const WeatherAlert expired = test::activeAlert("expired", "Winter Storm Warning", now - 1);
    WeatherAlert update = test::activeAlert("update", "Winter Storm Warning", now + 3600);
    WeatherAlert old = test::activeAlert("old", "Winter Storm Watch", now + 3600);
    // The reference to the id "old" is what makes this alert supersede the watch, although the
    // watch has not yet run out.
    update.references = {"old"};
    // The places get six alerts in all: one for Buffalo, three for Orchard Park and two for
    // Rochester. Without the second copy of the shared one, the expired one and the superseded
    // one, three are left.
    loadAlerts(model, [&](const Coordinate& point) {
        if (point == c.coordinate) {
            return std::vector{own, expired};
        }
        if (point == b.coordinate) {
            return std::vector{shared, old, update};
        }
        return std::vector{shared};
    });
    test::drainEvents();
    // shared, own and update; the expired and the superseded alerts count for nothing.
    EXPECT_EQ(model.activeAlertCount(now), 3);
    EXPECT_EQ(items().index(pageRow(Section::alerts)).data(SidebarItemModel::BadgeRole), 3);
    // The count belongs to the alerts page alone; other pages carry 0.
    EXPECT_EQ(items().index(pageRow(Section::map)).data(SidebarItemModel::BadgeRole), 0);
    // Orchard Park has two alerts in force, the shared one and the update, and its row names the
    // update. The superseded watch must not appear there.
    const auto row =
        items().index(placeRow(b)).data(SidebarItemModel::LocationRowRole).value<LocationRow>();
    EXPECT_EQ(row.statusText, "Winter Storm Warning");
    // Screen readers get the text the row carries for them, so both have to come from the same
    // `LocationRow`.
    EXPECT_EQ(items().index(placeRow(b)).data(Qt::AccessibleDescriptionRole).toString(),
              QString::fromStdString(row.accessibilityValue));
}

TEST_F(SidebarViewTests, FooterTellsSampleModeAndReachability) {
    struct Case {
        bool sample;
        bool online;
        const char* symbol;
        const char* text;
    };
    // Reachability alone decides the symbol and its colour, while sample mode decides the text
    // before reachability does: offline in sample mode shows the offline symbol next to "Sample
    // data mode".
    const Case cases[] = {
        {false, true, "checkmark.circle", "National Weather Service"},
        {false, false, "wifi.slash", "Offline"},
        {true, true, "checkmark.circle", "Sample data mode"},
        {true, false, "wifi.slash", "Sample data mode"},
    };
    AppModel& model = start({});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        model.setSampleMode(c.sample);
        // Emits the signal directly, as a change of the network path would, and drains the events
        // so that the footer is current when it is read.
        emit harness.reachability->pathChanged(c.online);
        test::drainEvents();
        const auto* symbol = test::child<SymbolView>(*sidebar, "footerSymbol");
        EXPECT_EQ(symbol->symbol(), c.symbol);
        EXPECT_EQ(symbol->color(), c.online ? Theme::fresh().resolved(sidebar->palette())
                                            : Theme::stale().resolved(sidebar->palette()));
        EXPECT_EQ(test::labelText(*sidebar, "footerText"), c.text);
        // The line as a whole carries the same text as its accessible name, so a screen reader
        // hears what the label shows.
        EXPECT_EQ(test::child<QWidget>(*sidebar, "footerLine")->accessibleName().toStdString(),
                  c.text);
    }
}

TEST_F(SidebarViewTests, ADropOfPlaceRowsMovesThePlaces) {
    AppModel& model = start({a, b, c});
    // Reads the order from the app model and not from the list, since a drop has to move the saved
    // places themselves.
    const auto names = [&] {
        std::vector<std::string> list;
        for (const SavedLocation& place : model.locations()) {
            list.push_back(place.name);
        }
        return list;
    };
    // Buffalo dragged below Rochester, then Rochester onto the viewport's end.
    const std::unique_ptr<QMimeData> first(items().mimeData({items().index(placeRow(a))}));
    EXPECT_TRUE(items().dropMimeData(first.get(), Qt::MoveAction,
                                     SidebarItemModel::firstPlaceRow + 3, 0, {}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Orchard Park", "Rochester", "Buffalo"}));
    EXPECT_EQ(display(SidebarItemModel::firstPlaceRow), QStringLiteral("Orchard Park"));

    const std::unique_ptr<QMimeData> second(items().mimeData({items().index(placeRow(c))}));
    // Qt reports a drop on the empty part of the viewport as row −1 and column −1 with no parent,
    // and here that means the end of the list.
    EXPECT_TRUE(items().dropMimeData(second.get(), Qt::MoveAction, -1, -1, {}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Orchard Park", "Buffalo", "Rochester"}));

    // Among the pages or onto a row, nothing moves.
    const std::unique_ptr<QMimeData> third(items().mimeData({items().index(placeRow(c))}));
    // A gap among the pages is refused before the drop. In the second call the valid parent index
    // means a drop onto a place and not between two, which is refused as well.
    EXPECT_FALSE(
        items().canDropMimeData(third.get(), Qt::MoveAction, pageRow(Section::alerts), 0, {}));
    EXPECT_FALSE(
        items().dropMimeData(third.get(), Qt::MoveAction, -1, -1, items().index(placeRow(a))));
    EXPECT_EQ(names(), (std::vector<std::string>{"Orchard Park", "Buffalo", "Rochester"}));
    // The highlight follows the selected place to its new row.
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::map), placeRow(a)}));
}

// The menu of a right-clicked place acts on that place; the selection and the inspector stay.
TEST_F(SidebarViewTests, ARightClickOnAPlaceLeavesTheSelectionAlone) {
    AppModel& model = start({a, b});
    model.setSelectedLocationID(a.id);
    // The list needs a size and a layout before `visualRect` can give the place where the row is
    // drawn.
    sidebar->resize(240, 600);
    sidebar->show();
    test::drainEvents();
    QWidget* viewport = sidebar->list()->viewport();
    const QPoint onB = sidebar->list()->visualRect(items().index(placeRow(b))).center();
    // A press reports the right button as held and a release reports no button held, as with a
    // real mouse. The events go to the viewport, because that is where an item view gets its mouse
    // input.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent press(type, onB, viewport->mapToGlobal(onB), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &press);
    }
    EXPECT_EQ(model.selectedLocationID(), a.id);
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::map), placeRow(a)}));
}

// The arrow keys move between pages and places; the headings are passed over.
TEST_F(SidebarViewTests, ArrowKeysPassOverTheHeadings) {
    start({a, b});
    QListView* list = sidebar->list();
    // The journal is the last page, so only the heading in row 5 lies between it and the first
    // place: Down must go from row 4 to row 6, and Up back again.
    list->setCurrentIndex(items().index(pageRow(Section::journal)));
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &down);
    EXPECT_EQ(list->currentIndex().row(), placeRow(a));
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &up);
    EXPECT_EQ(list->currentIndex().row(), pageRow(Section::journal));
    // A disabled row is one that the list's key handling steps over; being unselectable alone
    // would not say so.
    EXPECT_FALSE(items().flags(items().index(SidebarItemModel::placesHeadingRow)) &
                 Qt::ItemIsEnabled);
}

// A page or place chosen elsewhere (Ctrl+1…4, the map) takes the keyboard's row with it, so the
// focus ring never stays on the old row; the highlight stays as it was.
TEST_F(SidebarViewTests, TheKeyboardRowFollowsAChoiceMadeElsewhere) {
    AppModel& model = start({a, b});
    QListView* list = sidebar->list();
    list->setCurrentIndex(items().index(pageRow(Section::map)));
    // Starts from the map and names a different page each time, so every step is a real change
    // that the keyboard's row has to follow.
    for (const Section section : {Section::alerts, Section::journal, Section::lakeEffect}) {
        model.setSection(section);
        EXPECT_EQ(list->currentIndex().row(), pageRow(section));
    }
    model.setSelectedLocationID(b.id);
    EXPECT_EQ(list->currentIndex().row(), placeRow(b));
    // Moving the current row must not select it in place of the others: the page last chosen is
    // still highlighted although the keyboard is now on the place.
    EXPECT_EQ(highlightedRows(), (std::vector{pageRow(Section::lakeEffect), placeRow(b)}));
}

} // namespace
} // namespace velmora
