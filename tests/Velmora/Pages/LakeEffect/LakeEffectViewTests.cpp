/*
 * Drives the Lake Effect page against an app model whose services answer when a test tells them
 * to. A typical test saves places, starts the model, builds the page, shows it, answers the
 * pending requests and waits for the model to settle before reading rows, menus or labels. That
 * order matters: the regional load begins when the page is shown, and loading states can be seen
 * just while requests are unanswered. The last large test swaps in the sample services to check
 * the page as a whole.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Pages/LakeEffect/CompareTableModel.h"
#include "Velmora/Pages/LakeEffect/LakeEffectView.h"
#include "Velmora/Pages/LakeEffect/StormReportRow.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Models/RegionalPlace.h"
#include "ZodezudArir/Sample/SampleWeatherService.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <algorithm>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// The part of the footnote that does not vary; tests put the sample-data mark before it and the
// age of the load after it.
const std::string fixedFootnote =
    "Snow columns are NWS forecasts (fcst) for the next 0\u201324 and 24\u201348 hours. Wind, gust "
    "and temperature are the latest report from the NWS station nearest each place (several "
    "places can share a station). Snow forecasts are for each place's 2.5 km grid cell, not "
    "measurements.";

// Looks up each built-in place by name, so a place with no entry yet counts as not loading and
// makes the result false.
bool allBuiltInLoading(const AppModel& model) {
    const auto& places = RegionalPlace::westernNewYork();
    return std::all_of(places.begin(), places.end(), [&model](const RegionalPlace& place) {
        const auto entry = model.regional().find(place.name);
        return entry != model.regional().end() && entry->second.isLoading;
    });
}

// Also true when the map is empty, so on its own it does not show that a load has ever run.
bool noneLoading(const AppModel& model) {
    return std::none_of(model.regional().begin(), model.regional().end(),
                        [](const auto& entry) { return entry.second.isLoading; });
}

class LakeEffectViewTests : public testing::Test {
protected:
    AppModelHarness harness;

    // Places have to be saved before the model starts for it to begin with them. Draining the
    // queue then runs the work that starting has queued, so tests begin from a settled model.
    AppModel& start(const std::vector<SavedLocation>& places = {}) {
        harness.saveLocations(places);
        AppModel& model = harness.startModel();
        harness.queue->drain();
        return model;
    }
    // The page takes its time from the harness clock, which lets a test age the last load. The
    // returned page is a local of the test, so it is destroyed before the harness in the fixture.
    std::unique_ptr<LakeEffectView> page(AppModel& model) {
        return std::make_unique<LakeEffectView>(model, harness.clock.function());
    }
    // Answers every request at once and waits until the regional load has ended.
    bool finishRegionalLoad(AppModel& model) {
        harness.live.answerEverything();
        // Both conditions are needed: before a first load nothing is loading either, and the
        // update time tells the two situations apart. After an earlier load that time is already
        // set, so this helper cannot wait for a second one.
        return settleUntil(harness, [&model] {
            return model.regionalUpdatedAt().has_value() && noneLoading(model);
        });
    }
    static QPushButton& refreshButton(LakeEffectView& view) {
        return *view.findChild<QPushButton*>(QStringLiteral("refreshButton"));
    }
};

TEST_F(LakeEffectViewTests, FirstShowingWithNothingLoadedLoadsTheBuiltInPlacesOnce) {
    const SavedLocation home = savedPlace("Buffalo", buffalo);
    AppModel& model = start({home});
    auto view = page(model);
    // Building the page must not start a load; showing it does.
    EXPECT_TRUE(model.regional().empty());
    EXPECT_TRUE(refreshButton(*view).isEnabled());
    const auto& points = harness.live.forecasts->points;
    // Counted before the page is shown, so requests made while the model started are left out of
    // the comparison below.
    const std::size_t pointsBefore = points.callCount();
    view->show();

    ASSERT_TRUE(allBuiltInLoading(model));
    EXPECT_FALSE(refreshButton(*view).isEnabled());
    const auto rows = view->rows();
    // One saved place plus the twenty built-in ones.
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0].id, "saved-" + home.id.uuidString());
    // The saved row comes first and is not marked as loading, even while the built-in rows are.
    EXPECT_FALSE(rows[0].isLoading);
    // Row 0 is the saved place, so table row n holds built-in place n - 1.
    for (std::size_t index = 1; index < rows.size(); ++index) {
        EXPECT_EQ(rows[index].name, RegionalPlace::westernNewYork()[index - 1].name);
        EXPECT_TRUE(rows[index].isLoading);
    }
    // The table shows every row at once, the built-in ones as loading.
    const CompareTableModel& table = *view->findChild<CompareTableModel*>();
    ASSERT_EQ(table.rowCount(), 21);
    EXPECT_EQ(table.data(table.index(1, static_cast<int>(CompareTableModel::Column::wind)))
                  .toString()
                  .toStdString(),
              "\u2026");

    ASSERT_TRUE(finishRegionalLoad(model));
    EXPECT_TRUE(refreshButton(*view).isEnabled());
    // One run: each built-in place's point was asked for once.
    EXPECT_EQ(points.callCount(), pointsBefore + 20);
    // Showing the page again after a completed load starts nothing.
    auto again = page(model);
    again->show();
    EXPECT_TRUE(noneLoading(model));
    // Gives a wrongly started second load time to send its requests before they are counted.
    harness.settle();
    EXPECT_EQ(points.callCount(), pointsBefore + 20);
}

TEST_F(LakeEffectViewTests, RefreshLoadsAgainAndIsDisabledUntilEveryPlaceIsDone) {
    AppModel& model = start();
    auto view = page(model);
    view->show();
    ASSERT_TRUE(finishRegionalLoad(model));
    // The services were told to answer everything, so without this hold the reload could finish
    // before its loading state is checked.
    harness.live.forecasts->points.hold();
    refreshButton(*view).click();
    EXPECT_TRUE(allBuiltInLoading(model));
    EXPECT_FALSE(refreshButton(*view).isEnabled());
    harness.live.forecasts->points.release();
    // The update time is still set from the first load, so the wait relies on the loading flags
    // alone.
    ASSERT_TRUE(settleUntil(harness, [&model] { return noneLoading(model); }));
    EXPECT_TRUE(refreshButton(*view).isEnabled());
}

TEST_F(LakeEffectViewTests, RowsFindTheirPlaces) {
    // Named like a built-in place but put at Rochester's coordinates, so a lookup that mixed up
    // the two rows would return the wrong point. The "saved-" prefix keeps their ids apart.
    const SavedLocation home = savedPlace("Buffalo", rochester);
    AppModel& model = start({home});
    auto view = page(model);
    const std::string savedID = "saved-" + home.id.uuidString();
    const auto saved = view->coordinate(savedID);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, rochester);
    const auto builtIn = view->coordinate("Buffalo");
    ASSERT_TRUE(builtIn);
    EXPECT_EQ(*builtIn, RegionalPlace::westernNewYork().front().coordinate);
    EXPECT_FALSE(view->coordinate("Nowhere"));
    // The page was built while the place existed; its id must stop resolving as soon as the model
    // drops it, and its menu must become empty.
    model.remove(home.id);
    EXPECT_FALSE(view->coordinate(savedID));
    EXPECT_TRUE(view->menuItems({savedID}).empty());
}

TEST_F(LakeEffectViewTests, RowMenuShowsOnTheMapAndSavesBuiltInPlaces) {
    const SavedLocation home = savedPlace("Home", rochester);
    AppModel& model = start({home});
    auto view = page(model);
    EXPECT_TRUE(view->menuItems({}).empty());

    // A saved place is not offered for saving again, so one item remains.
    const auto savedItems = view->menuItems({"saved-" + home.id.uuidString()});
    ASSERT_EQ(savedItems.size(), 1u);
    EXPECT_EQ(savedItems[0].title, "Show on Map");

    // With two rows given, the titles and actions concern Buffalo, the first id.
    const auto items = view->menuItems({"Buffalo", "Amherst"});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "Show on Map");
    EXPECT_EQ(items[1].title, "Save \u201cBuffalo\u201d to My Locations");

    // Starts from another section, so that the change to the map can be seen.
    model.setSection(AppModel::Section::lakeEffect);
    items[0].action();
    EXPECT_EQ(model.section(), AppModel::Section::map);
    ASSERT_TRUE(model.mapFocus());
    EXPECT_EQ(model.mapFocus()->center, RegionalPlace::westernNewYork().front().coordinate);
    EXPECT_EQ(model.mapFocus()->spanDegrees, 0.8);
    // Repeating the action keeps the same centre and span but must give a new token, which is what
    // makes the second request distinguishable from the first.
    const Uuid firstToken = model.mapFocus()->token;
    items[0].action();
    EXPECT_NE(model.mapFocus()->token, firstToken);

    const std::size_t pointsBefore = harness.live.forecasts->points.callCount();
    items[1].action();
    // Saving first asks for the place's grid point. Waiting for that call ensures that the last
    // recorded argument belongs to it and not to an earlier request.
    ASSERT_TRUE(harness.live.forecasts->points.waitForCalls(pointsBefore + 1));
    EXPECT_EQ(harness.live.forecasts->points.arguments().back(),
              RegionalPlace::westernNewYork().front().coordinate);
    harness.live.answerEverything();
    // Two places means Home plus the new one, which is added at the end after the reply arrives.
    ASSERT_TRUE(settleUntil(harness, [&model] { return model.locations().size() == 2; }));
    EXPECT_EQ(model.locations().back().name, "Buffalo");
    EXPECT_EQ(model.locations().back().subtitle, "Erie County, NY");
}

TEST_F(LakeEffectViewTests, RightClickOnARowOpensItsMenu) {
    AppModel& model = start();
    auto view = page(model);
    view->resize(1000, 900);
    view->show();
    auto* table = view->findChild<QTableView*>(QStringLiteral("compareTable"));
    const CompareTableModel& rows = *view->findChild<CompareTableModel*>();
    const int buffaloRow = *rows.indexOf("Buffalo");
    // Emits the table's signal instead of simulating a mouse press. The position is in viewport
    // coordinates, as visualRect gives them, and it needs the laid-out table from the resize and
    // show above.
    emit table->customContextMenuRequested(table->visualRect(rows.index(buffaloRow, 0)).center());
    const auto* menu = view->findChild<QMenu*>(QStringLiteral("rowMenu"));
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (const QAction* action : menu->actions()) {
        titles << action->text();
    }
    // The empty string is the separator, whose action has no text, and the ampersand marks the
    // keyboard mnemonic of the submenu.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Show on Map"),
                                   QString::fromUtf8("Save \u201cBuffalo\u201d to My Locations"),
                                   QString(), QStringLiteral("&Sort By")}));
}

// Sorting needs no mouse: Shift+F10 (or the Menu key) opens the menu on the current row, and its
// Sort By items sort as a click on a column title does.
TEST_F(LakeEffectViewTests, TheKeyboardSortsFromTheTablesMenu) {
    AppModel& model = start();
    auto view = page(model);
    view->resize(1000, 900);
    view->show();
    drainEvents();
    auto* table = view->findChild<QTableView*>(QStringLiteral("compareTable"));
    // With this off, Tab moves focus out of the table instead of stepping through its cells.
    EXPECT_FALSE(table->tabKeyNavigation());
    table->setFocus();
    // The keyboard menu opens for the current row, so one must be set before the key is sent.
    table->setCurrentIndex(table->model()->index(1, 0));
    QKeyEvent shiftF10(QEvent::KeyPress, Qt::Key_F10, Qt::ShiftModifier);
    // sendEvent delivers the key before it returns, so the menu can be looked up on the next line.
    QApplication::sendEvent(table, &shiftF10);
    auto* menu = view->findChild<QMenu*>(QStringLiteral("rowMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Show on Map"));
    auto* sortMenu = menu->findChild<QMenu*>(QStringLiteral("sortMenu"));
    ASSERT_NE(sortMenu, nullptr);
    QStringList columns;
    for (const QAction* action : sortMenu->actions()) {
        columns << action->text();
    }
    EXPECT_EQ(columns, (QStringList{"Place", "Wind (obs.)", "Gust", "Temp",
                                    QString::fromUtf8("Snow 0\u201324 h"),
                                    QString::fromUtf8("Snow 24\u201348 h"), "Top alert"}));
    // One number serves both the submenu and the header, because the sort items are listed in
    // column order. Temp is the fourth title, so the number is 3.
    const int tempColumn = CompareTableModel::columnOf(SortOrder::Key::tempSort);
    sortMenu->actions()[tempColumn]->trigger();
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), tempColumn);
    menu->close();
    drainEvents();

    // The Menu key's event, as the windowing system sends it to the focused table.
    const QPoint current = table->visualRect(table->currentIndex()).center();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, current, table->mapToGlobal(current),
                              Qt::NoModifier);
    QApplication::sendEvent(table, &menuKey);
    // The closed menu may still be a child of the page. Children are listed in creation order, so
    // the last match is the one just opened.
    const auto menus = view->findChildren<QMenu*>(QStringLiteral("rowMenu"));
    ASSERT_FALSE(menus.isEmpty());
    QAction* tempItem =
        menus.back()->findChild<QMenu*>(QStringLiteral("sortMenu"))->actions()[tempColumn];
    // The new menu must tick the column chosen through the earlier one, so the tick comes from the
    // page's sort order and not from the menu itself.
    EXPECT_TRUE(tempItem->isChecked());
}

// No column but the last, which fills the rest of the table, goes below its own minimum.
TEST_F(LakeEffectViewTests, ColumnsKeepTheirMinimumWidths) {
    AppModel& model = start();
    auto view = page(model);
    view->resize(1000, 900);
    view->show();
    drainEvents();
    QHeaderView* header =
        view->findChild<QTableView*>(QStringLiteral("compareTable"))->horizontalHeader();
    // In pixels, for the first six columns in order; the last column is left out because it takes
    // whatever width remains.
    const int minimums[] = {120, 96, 44, 40, 84, 84};
    for (int column = 0; column < 6; ++column) {
        SCOPED_TRACE(column);
        // 10 is below each minimum, so the header has to refuse it. The second resize shows that
        // the columns are not simply fixed: Temp goes from 40 to 70.
        header->resizeSection(column, 10);
        EXPECT_EQ(header->sectionSize(column), minimums[column]);
        header->resizeSection(column, minimums[column] + 30);
        EXPECT_EQ(header->sectionSize(column), minimums[column] + 30);
    }
}

TEST_F(LakeEffectViewTests, PageTitleIsAHeading) {
    AppModel& model = start();
    auto view = page(model);
    auto* header = view->findChild<QWidget*>(QStringLiteral("lakeEffectHeader"));
    ASSERT_NE(header, nullptr);
    auto* title = header->findChild<QLabel*>(QStringLiteral("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text().toStdString(), "Lake Effect");
    // Asks the accessibility interface, as a screen reader would, since the label's text alone
    // does not tell whether it is announced as a heading.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(title);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Heading);
}

TEST_F(LakeEffectViewTests, HeaderClicksReorderTheRows) {
    AppModel& model = start();
    auto view = page(model);
    auto* table = view->findChild<QTableView*>(QStringLiteral("compareTable"));
    ASSERT_NE(table, nullptr);
    const int placeColumn = CompareTableModel::columnOf(SortOrder::Key::name);
    // A first click on a column sorts it ascending, which puts Albion on top; a second click on
    // the same column reverses it.
    emit table->horizontalHeader()->sectionClicked(placeColumn);
    EXPECT_EQ(view->sortOrder().comparators.front(),
              (SortOrder::Comparator{SortOrder::Key::name, SortOrder::Direction::ascending}));
    EXPECT_EQ(view->findChild<CompareTableModel*>()->row(0).name, "Albion");
    emit table->horizontalHeader()->sectionClicked(placeColumn);
    EXPECT_EQ(view->findChild<CompareTableModel*>()->row(0).name, "West Seneca");
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), placeColumn);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    // The selection follows its row through a new order.
    table->selectRow(3);
    const auto selected = view->tableSelection();
    ASSERT_TRUE(selected);
    emit table->horizontalHeader()->sectionClicked(placeColumn);
    EXPECT_EQ(view->tableSelection(), selected);
    const auto rows = table->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    // Checks the table's own highlight as well as the page's stored id, since the two could drift
    // apart when the rows are reordered.
    EXPECT_EQ(view->findChild<CompareTableModel*>()->row(rows.front().row()).id, *selected);
}

TEST_F(LakeEffectViewTests, FootnoteNamesSampleDataAndTheAgeOfTheLastLoad) {
    AppModel& model = start();
    auto view = page(model);
    // Nothing has loaded yet, so no age follows the fixed text.
    EXPECT_EQ(view->sourcesText(), fixedFootnote);
    model.setSampleMode(true);
    EXPECT_EQ(view->sourcesText(), "SAMPLE DATA. " + fixedFootnote);
    model.setSampleMode(false);

    view->show();
    ASSERT_TRUE(finishRegionalLoad(model));
    // 330 seconds are five and a half minutes, and the footnote gives whole minutes rounded down:
    // 5. The clock moves after the load, so the age counts from its end.
    harness.clock.advance(330);
    EXPECT_EQ(view->sourcesText(), fixedFootnote + " Updated 5 min ago.");
}

TEST_F(LakeEffectViewTests, SnowScaleIsTheLargestForecastAndAtLeastSixInches) {
    const auto withSnow = [](std::optional<double> first, std::optional<double> second) {
        CompareRow row;
        row.snow24 = first;
        row.snow24to48 = second;
        return row;
    };
    // 152.4 mm is 6 in. It is the scale even without rows, so light snow does not fill the bar.
    EXPECT_DOUBLE_EQ(LakeEffectView::maxSnow({}), 152.4);
    EXPECT_DOUBLE_EQ(LakeEffectView::maxSnow({withSnow(100, std::nullopt), withSnow(0, 20)}),
                     152.4);
    // The 300 sits in the second day's column, so both columns feed the one scale they share.
    EXPECT_DOUBLE_EQ(LakeEffectView::maxSnow({withSnow(100, 300), withSnow(std::nullopt, 12)}),
                     300);
}

TEST_F(LakeEffectViewTests, StormReportsNameTheOfficeOfTheSelectedPlace) {
    const SavedLocation home = savedPlace("Cleveland", Coordinate{41.4993, -81.6944});
    AppModel& model = start({home});
    auto view = page(model);
    model.setSelectedLocationID(home.id);
    // Answers the report request with an empty list; the source line is still expected, because an
    // empty list is a successful answer.
    harness.live.stormReports->reports.succeedAll(fetched(std::vector<StormReport>{}));
    ASSERT_TRUE(
        settleUntil(harness, [&model] { return model.stormReports().fetched.has_value(); }));
    const auto sourceDetail = [&view] {
        return view->findChild<SourceLine*>(QStringLiteral("reportsSource"))->content().detail;
    };
    // The selected place's office is not known until its grid point arrives, and until then the
    // page names BUF.
    EXPECT_EQ(sourceDetail(), "NWS BUF Local Storm Reports (preliminary, may be revised)");

    harness.live.forecasts->points.succeedNext(fetched(pointOf("CLE")));
    harness.live.answerEverything();
    // Waits for the new office and for the end of its report load. The office alone could change
    // while reports are still on their way.
    ASSERT_TRUE(settleUntil(harness, [&model] {
        return model.stormReportOffice() == "CLE" && !model.stormReports().isLoading;
    }));
    EXPECT_EQ(sourceDetail(), "NWS CLE Local Storm Reports (preliminary, may be revised)");
}

// Erie PA is served by the Cleveland office.
TEST_F(LakeEffectViewTests, BuffalosReportsNeverShowUnderTheNewOffice) {
    const SavedLocation erie = savedPlace("Erie", Coordinate{42.1292, -80.0851});
    AppModel& model = start({erie});
    auto view = page(model);
    auto& reports = harness.live.stormReports->reports;
    StormReport snow;
    snow.time = harness.clock.now() - 3600;
    snow.event = "Snow";
    snow.location = "Hamburg";
    snow.office = "BUF";
    reports.succeedNext(fetched(std::vector{snow}));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.stormReports().fetched.has_value(); }));
    const auto rows = [&view] { return view->findChildren<StormReportRow*>().size(); };
    // Asks whether the widget would be visible if the page were. The page itself is never shown in
    // this test, so plain isVisible() would be false throughout.
    const auto shows = [&view](const char* name) {
        return view->findChild<QWidget*>(QString::fromLatin1(name))->isVisibleTo(view.get());
    };
    // Makes sure Buffalo's report is on the page before the office changes; otherwise the checks
    // that it disappears would prove nothing.
    ASSERT_EQ(rows(), 1);

    harness.live.forecasts->points.succeedNext(fetched(pointOf("CLE")));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.stormReportOffice() == "CLE"; }));
    // The first request was Buffalo's; the change of office must send a second, which stays
    // unanswered for now.
    ASSERT_TRUE(reports.waitForCalls(2));
    EXPECT_EQ(reports.arguments()[1].office, "CLE");
    harness.settle();
    // During this gap the old list must be hidden, not relabelled, since its reports came from
    // another office.
    EXPECT_FALSE(shows("reportsCard"));
    EXPECT_FALSE(shows("reportsSource"));
    EXPECT_EQ(view->findChild<InlineState*>(QStringLiteral("reportsState"))->content().message,
              "Loading NWS CLE Local Storm Reports\u2026");

    snow.location = "North East";
    snow.office = "CLE";
    reports.succeedNext(fetched(std::vector{snow}));
    ASSERT_TRUE(settleUntil(harness, [&] { return !model.stormReports().isLoading; }));
    EXPECT_TRUE(shows("reportsCard"));
    // Rows carry their report's id as object name, which shows that this row belongs to the new
    // report and is not Buffalo's left over.
    EXPECT_EQ(view->findChild<StormReportRow*>()->objectName().toStdString(), snow.id());
    EXPECT_EQ(view->findChild<SourceLine*>(QStringLiteral("reportsSource"))->content().detail,
              "NWS CLE Local Storm Reports (preliminary, may be revised)");
}

// The whole page on the built-in sample scenario, as a user in sample mode sees it.
TEST_F(LakeEffectViewTests, SampleModeFillsTheTableTheWindCardAndTheReports) {
    // Assembled by hand to put the real sample services beside the harness's fake live ones; the
    // clock, queue and workers still come from the harness.
    AppModel::Environment environment{
        .clock = harness.clock.function(),
        .queue = harness.queue,
        .dataFolder = harness.dataFolder(),
        .cacheFolder = std::nullopt,
        .transport = harness.transport,
        .liveServices = [this](std::shared_ptr<HTTPClient>) { return harness.live.services(); },
        .sampleServices = SampleWeatherService::services,
        .reachability = std::make_unique<ReachabilitySource>(),
        .workers = harness.workers,
        .saves = harness.saves,
    };
    // Declared before the page, so it is destroyed after the page that refers to it.
    AppModel model(std::move(environment));
    harness.queue->drain();
    model.setSampleMode(true);
    model.setSection(AppModel::Section::lakeEffect);
    auto view = page(model);
    view->resize(1000, 900);
    view->show();
    // The regional load and the storm reports finish independently, so the wait covers both.
    ASSERT_TRUE(settleUntil(harness, [&model] {
        return model.regionalUpdatedAt() && noneLoading(model) &&
               model.stormReports().fetched.has_value();
    }));

    const auto rows = view->rows();
    ASSERT_EQ(rows.size(), 20u);
    for (const CompareRow& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.observation);
        EXPECT_TRUE(row.snow24);
    }
    // Before a header click the rows run from most to least snow. The comparison is strict, so
    // places with equal amounts may stand in either order.
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return a.snow24Sort() > b.snow24Sort();
    }));
    // The sample wind comes from 250°, within 20° of both lakes' axes.
    EXPECT_EQ(labelText(*view, "windText").rfind("WSW ", 0), 0u);
    // 250° is 1° from Erie's axis and 6° from Ontario's, so both sentences describe a wind along
    // the lake.
    EXPECT_EQ(
        labelText(*view, "erieSentence"),
        "A west-southwest wind blows along Lake Erie's length (axis \u2248 251\u00b0), giving "
        "the longest path over open water.");
    EXPECT_EQ(labelText(*view, "ontarioSentence"),
              "A west-southwest wind blows along Lake Ontario's length (axis \u2248 256\u00b0), "
              "giving the longest path over open water.");
    EXPECT_EQ(view->sourcesText().rfind("SAMPLE DATA. " + fixedFootnote + " Updated ", 0), 0u);
    EXPECT_FALSE(view->findChildren<StormReportRow*>().isEmpty());
    EXPECT_EQ(view->findChild<SourceLine*>(QStringLiteral("reportsSource"))->content().source,
              DataSource::sample);
    EXPECT_TRUE(view->showsCardsSideBySide());
}

TEST_F(LakeEffectViewTests, CardsStackWhenTheyDoNotFitSideBySide) {
    AppModel& model = start();
    auto view = page(model);
    view->resize(1000, 800);
    view->show();
    EXPECT_TRUE(view->showsCardsSideBySide());
    // The same page is narrowed after being laid out wide, so the arrangement has to follow a
    // resize and not just the first size.
    view->resize(560, 800);
    EXPECT_FALSE(view->showsCardsSideBySide());
}

} // namespace
} // namespace velmora::test
