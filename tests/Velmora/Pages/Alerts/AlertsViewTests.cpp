/*
 * Checks the alerts page: which alerts its list holds, in what order and under which section
 * titles, and what the pane beside it shows. Alerts reach the page from two sides, the lists of
 * the saved places and a regional load, and the tests set up both before or after opening the
 * page. Helpers flatten the list and the pane into strings, so a whole state can be compared at
 * once. A second fixture repeats the main checks on a recorded national collection.
 */
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Components/SymbolView.h"
#include "Velmora/Pages/Alerts/AlertDetailView.h"
#include "Velmora/Pages/Alerts/AlertListModel.h"
#include "Velmora/Pages/Alerts/AlertsView.h"
#include "Velmora/Support/AlertScene.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Models/HazardStyle.h"
#include "ZodezudArir/Providers/NWSDecoding.h"
#include "ZodezudArir/Support/RecordedDocumentTest.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::activeAlert;
using test::testNow;

const Coordinate orchardPark{42.7676, -78.7439};
// Lies outside New York, so it stands for a saved place that adds another state to the area label.
const Coordinate pittsburgh{40.4406, -79.9959};

class AlertsViewTests : public ::testing::Test {
protected:
    test::AlertScene scene;
    SavedLocation buffalo = test::savedPlace("Buffalo", test::buffalo);
    SavedLocation orchard = test::savedPlace("Orchard Park", orchardPark);
    // Made after the scene, so it goes before the model does.
    std::unique_ptr<AlertsView> view;

    AlertsView& open(AppModel& model) {
        // Hands the page the harness clock, so remaining times count from testNow and not from the
        // wall clock. An earlier view is destroyed when a new one is opened.
        view = std::make_unique<AlertsView>(model, nullptr, scene.harness.clock.function());
        return *view;
    }

    const AlertListModel& rows() const {
        // Reads the model from the list widget, so the tests see the rows that are really on
        // display.
        return *qobject_cast<const AlertListModel*>(
            test::child<QListView>(*view, "alertList")->model());
    }

    // The list as shown: section titles, and the ids of the alerts under them.
    std::vector<std::string> listed() const {
        std::vector<std::string> shown;
        for (int row = 0; row < rows().rowCount(); ++row) {
            // A null result marks a section title, which has no alert behind it.
            if (const auto* alert = rows().alertRow(row)) {
                shown.push_back(alert->alert.id);
            } else {
                // The colon keeps a title apart from an alert id in the expected lists.
                shown.push_back(std::string(title(*rows().section(row))) + ":");
            }
        }
        return shown;
    }

    const AlertListModel::AlertRow& rowOf(const std::string& id) const {
        // The id must be in the list at this moment, since the row found is dereferenced at once.
        return *rows().alertRow(rows().rowOf(id));
    }

    // What the detail pane shows: the alert's id, else the placeholder's symbol, title and text.
    std::vector<std::string> detailPane() const {
        // One string means an open alert and three mean the placeholder, so a comparison also
        // tells the two states apart. Tests that read element 2 expect the placeholder.
        if (view->detail() != nullptr) {
            return {view->detail()->alert().id};
        }
        return {test::child<SymbolView>(*view, "placeholderSymbol")->symbol(),
                test::labelText(*view, "placeholderTitle"),
                test::labelText(*view, "placeholderMessage")};
    }

    bool shows(const char* name) const {
        return test::shows(test::child<QWidget>(*view, name), *view);
    }

    std::string segmentLabel() const {
        return test::child<QPushButton>(*view, "allAreasSegment")->text().toStdString();
    }
};

TEST_F(AlertsViewTests, NothingLoadedAndNoPlaces) {
    AppModel& model = scene.start({});
    open(model);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(shows("noActiveAlerts"));
    EXPECT_FALSE(shows("alertsSource"));
    EXPECT_FALSE(view->selection().has_value());
    EXPECT_EQ(detailPane(),
              (std::vector<std::string>{
                  "checkmark.shield", "No Active Alerts",
                  "None of your saved locations is under a warning, watch or advisory."}));
    // Without any place the areas are still LE, LO and NY. The button names NY alone, while the
    // message below names the three.
    EXPECT_EQ(segmentLabel(), "All of NY");

    test::child<QPushButton>(*view, "allAreasSegment")->click();
    EXPECT_FALSE(view->onlyMine());
    EXPECT_EQ(detailPane()[2], "Nothing active in LE, LO, NY.");
    EXPECT_EQ(segmentLabel(), "All of NY");
}

TEST_F(AlertsViewTests, AFailedFirstRegionalLoadIsTheMessageWhilePlacesAlertsStayListed) {
    // Opened between begin and waitForPlaces, so the page is already there when the place's alert
    // arrives.
    AppModel& model = scene.begin({buffalo}, {{activeAlert("w", "Winter Storm Warning")}});
    open(model);
    scene.failRegional(WeatherError::http(503));
    scene.waitForPlaces();
    test::drainEvents();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Warnings:", "w"}));
    EXPECT_FALSE(shows("noActiveAlerts"));
    // No regional load has succeeded yet, so there is no source to credit, even though a place's
    // alert is listed.
    EXPECT_FALSE(shows("alertsSource"));
    // Alerts that arrive after the page opened are not selected by themselves.
    EXPECT_FALSE(view->selection().has_value());
    // The error text takes the place of the usual invitation to choose an alert, while the title
    // still asks for a selection.
    EXPECT_EQ(detailPane(), (std::vector<std::string>{
                                "exclamationmark.triangle", "Select an Alert",
                                "The weather service is having trouble. HTTP 503. Velmora will "
                                "try again automatically."}));
}

TEST_F(AlertsViewTests, ListsEachActiveAlertOnceWithTheOwnCopyFirst) {
    WeatherAlert shared = activeAlert("shared", "Winter Storm Warning");
    shared.areaDescription = "Erie";
    WeatherAlert regionalCopy = shared;
    regionalCopy.areaDescription = "Regional copy";
    WeatherAlert test = activeAlert("test", "Winter Storm Warning");
    // Four alerts must drop out, each for its own reason: a test status, a cancel message, an end
    // that is exactly now, and a newer alert that refers to it.
    test.status = "Test";
    WeatherAlert cancel = activeAlert("cancel", "Winter Storm Warning");
    cancel.messageType = "Cancel";
    const WeatherAlert ended = activeAlert("ended", "Winter Storm Warning", testNow);
    const WeatherAlert old = activeAlert("old", "Winter Weather Advisory");
    WeatherAlert update = activeAlert("update", "Winter Weather Advisory");
    update.references = {"old"};

    // Buffalo has three alerts and Orchard Park two. The shared one is in both lists and in the
    // regional answer too, yet must be listed once.
    AppModel& model = scene.start({buffalo, orchard}, {{shared, test, cancel}, {shared, old}});
    scene.answerRegional({regionalCopy, ended, update});
    open(model);
    view->setOnlyMine(false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Warnings:", "shared", "Advisories:", "update"}));
    // The place's copy wins over the regional one, which differs in its area text so that the two
    // can be told apart.
    EXPECT_EQ(rowOf("shared").alert.areaDescription, "Erie");
    EXPECT_EQ(rowOf("shared").places, "Buffalo, Orchard Park");
    // This alert came with the regional load and has neither an outline nor a zone, so it touches
    // no saved place.
    EXPECT_EQ(rowOf("update").places, "");
}

TEST_F(AlertsViewTests, MyLocationsNarrowsOnlyTheRegionalAlerts) {
    const WeatherAlert own = activeAlert("own", "Winter Weather Advisory");
    WeatherAlert supersedes = activeAlert("supersedes", "Winter Weather Advisory");
    // Refers to the place's own alert but lies far from both places. In the narrow scope it is
    // dropped before it can replace "own"; in the wide scope it is kept and "own" disappears.
    supersedes.references = {"own"};
    supersedes.geometry = test::box({40.0, -80.5}, {40.5, -80.0});
    WeatherAlert outlined = activeAlert("outlined", "Lake Effect Snow Warning");
    // The box encloses Orchard Park at 42.7676, -78.7439 but not Buffalo.
    outlined.geometry = test::box({42.7, -78.8}, {42.8, -78.7});
    WeatherAlert zoned = activeAlert("zoned", "Winter Storm Watch");
    zoned.affectedZones = {"https://api.weather.gov/zones/forecast/NYZ010"};
    // Has no outline and no zone, so it can be seen in the wide scope alone.
    const WeatherAlert elsewhere = activeAlert("elsewhere", "Flood Warning");

    scene.harness.live.alerts->zoneShapes.answerAll([](const std::string& zone) {
        // Answers one zone with a box around Buffalo and the rest with nothing, which ties "zoned"
        // to that place.
        return zone.ends_with("NYZ010") ? std::optional(test::box({42.85, -78.95}, {42.95, -78.8}))
                                        : std::nullopt;
    });
    AppModel& model = scene.start({buffalo, orchard}, {{own}});
    scene.answerRegional({supersedes, outlined, zoned, elsewhere});
    // The page opens after the zone's outline is in; before that, "zoned" could not be matched to
    // a place.
    ASSERT_TRUE(test::settleUntil(scene.harness, [&] { return !model.zoneShapes().empty(); }));
    open(model);

    // The place's own advisory stays although a regional alert supersedes it, because that alert
    // does not reach a saved place.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Warnings:", "outlined", "Watches:", "zoned",
                                                  "Advisories:", "own"}));
    EXPECT_EQ(rowOf("outlined").places, "Orchard Park");
    EXPECT_EQ(rowOf("zoned").places, "Buffalo");

    view->setOnlyMine(false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Warnings:", "outlined", "elsewhere", "Watches:",
                                                  "zoned", "Advisories:", "supersedes"}));
}

TEST_F(AlertsViewTests, SectionsFollowTheCategoryOrderAndKeepTheRanking) {
    WeatherAlert extreme = activeAlert("b-extreme", "Avalanche Warning");
    // The ids are chosen against the expected order: sorted by id "a-severe" would come first, so
    // "b-extreme" leading shows that severity decides.
    extreme.severity = "Extreme";
    const WeatherAlert severe = activeAlert("a-severe", "Avalanche Warning");
    AppModel& model = scene.start({});
    scene.answerRegional({activeAlert("air", "Air Quality Alert"),
                          activeAlert("statement", "Special Weather Statement"), severe,
                          activeAlert("advisory", "Wind Advisory"), extreme});
    open(model);
    view->setOnlyMine(false);
    // No watch is active, so there is no title for watches: an empty section is left out.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Warnings:", "b-extreme", "a-severe",
                                                  "Advisories:", "advisory",
                                                  "Statements:", "statement", "Other:", "air"}));
    EXPECT_EQ(rows().data(rows().index(0), Qt::DisplayRole).toString(), QStringLiteral("Warnings"));
    // Without flags a title can be neither selected nor made current, which is what the key test
    // below depends on.
    EXPECT_EQ(rows().flags(rows().index(0)), Qt::NoItemFlags);

    // The arrow keys step over the section titles.
    auto* list = test::child<QListView>(*view, "alertList");
    view->setSelection("a-severe");
    // The list is title, b-extreme, a-severe, title, advisory. From row 2 the Down key must pass
    // the title in row 3 and land on row 4.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(list, &down);
    EXPECT_EQ(view->selection(), "advisory");
}

TEST_F(AlertsViewTests, EndsInCountsDownToTheEndElseTheExpiry) {
    const struct {
        const char* id;
        std::optional<double> ends;
        std::optional<double> expires;
        std::optional<std::string> shown;
    } cases[] = {
        {"90 s", 90, 7200, "1 min"},
        {"3 hr 20 min", 12000, std::nullopt, "3 hr 20 min"},
        {"2 hr", 7200, 60, "2 hr"},
        {"50 hr", 180000, std::nullopt, "2 days"},
        {"expires only", std::nullopt, 600, "10 min"},
        {"neither", std::nullopt, std::nullopt, std::nullopt},
    };
    std::vector<WeatherAlert> alerts;
    for (const auto& c : cases) {
        WeatherAlert alert = activeAlert(c.id, "Winter Storm Warning");
        // The table holds seconds from now, turned here into points in time; a missing value stays
        // missing.
        alert.ends = c.ends ? std::optional(testNow + *c.ends) : std::nullopt;
        alert.expires = c.expires ? std::optional(testNow + *c.expires) : std::nullopt;
        alerts.push_back(alert);
    }
    AppModel& model = scene.start({buffalo}, {alerts});
    open(model);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Both sides are optional, so the last case checks that no remaining time is given, not
        // that an empty text is shown.
        EXPECT_EQ(rowOf(c.id).endsIn, c.shown);
        EXPECT_EQ(rowOf(c.id).places, "Buffalo");
    }
    // The remaining time and the place are also part of the text for screen readers, where the
    // time gets the words "Ends in".
    EXPECT_EQ(rows().data(rows().index(rows().rowOf("90 s")), Qt::AccessibleTextRole).toString(),
              QStringLiteral("Winter Storm Warning, , Ends in 1 min, Buffalo"));
}

TEST_F(AlertsViewTests, OpensOnTheFirstRankedAlertAndKeepsTheSelectionAcrossScopes) {
    const WeatherAlert mine = activeAlert("mine", "Winter Weather Advisory");
    const WeatherAlert regional = activeAlert("regional", "Blizzard Warning");
    AppModel& model = scene.start({buffalo}, {{mine}});
    // The regional alert is a warning and "mine" an advisory, but the page opens in the narrow
    // scope, where "mine" is the first alert listed.
    scene.answerRegional({regional});
    open(model);
    EXPECT_EQ(view->selection(), "mine");
    EXPECT_EQ(detailPane(), std::vector<std::string>{"mine"});
    EXPECT_EQ(test::child<QListView>(*view, "alertList")->currentIndex().row(),
              rows().rowOf("mine"));

    view->setOnlyMine(false);
    auto* list = test::child<QListView>(*view, "alertList");
    // Goes through the list's own current index, the way a user's choice arrives, and not through
    // the view's setter.
    list->setCurrentIndex(rows().index(rows().rowOf("regional")));
    EXPECT_EQ(view->selection(), "regional");
    EXPECT_EQ(detailPane(), std::vector<std::string>{"regional"});

    view->setOnlyMine(true);
    // Hiding the selected alert keeps its id as the selection while the pane turns to the
    // placeholder. This is what brings the detail back when the scope is widened again.
    EXPECT_EQ(view->selection(), "regional");
    EXPECT_EQ(detailPane(),
              (std::vector<std::string>{"exclamationmark.triangle", "Select an Alert",
                                        "Choose an alert to read the full official text."}));
    view->setOnlyMine(false);
    EXPECT_EQ(detailPane(), std::vector<std::string>{"regional"});
}

TEST_F(AlertsViewTests, FollowsTheModelOnceItsChangesAreIn) {
    AppModel& model = scene.start({buffalo});
    open(model);
    const AlertDetailView* before = view->detail();
    EXPECT_EQ(before, nullptr);

    WeatherAlert alert = activeAlert("arrives", "Winter Storm Warning");
    // Arrives after the page has opened, so the list must fill by itself, and nothing is selected
    // on the user's behalf.
    scene.answerRegional({alert});
    view->setOnlyMine(false);
    EXPECT_EQ(listed(), (std::vector<std::string>{"Warnings:", "arrives"}));
    EXPECT_FALSE(view->selection().has_value());
    ASSERT_TRUE(shows("alertsSource"));
    // The source line takes its time from the harness clock at the load, so it equals testNow
    // exactly.
    const auto& source = test::child<SourceLine>(*view, "alertsSource")->content();
    EXPECT_EQ(source.kind, SourceLine::Kind::official);
    EXPECT_EQ(source.detail, "api.weather.gov/alerts");
    EXPECT_EQ(source.time, testNow);
    EXPECT_EQ(source.timeZone, "America/New_York");
    EXPECT_EQ(source.dataKind, DataKind::alerts);
    EXPECT_FALSE(source.fallback.has_value());

    view->setSelection("arrives");
    // Kept to compare widgets by address: the same pointer after a reload means that the open
    // detail was not rebuilt.
    const AlertDetailView* shown = view->detail();
    ASSERT_NE(shown, nullptr);
    // A reload that brings the same alert keeps its open detail; a changed copy replaces it.
    // Each answer is given before its reload, so the reload cannot take the one before.
    model.refreshRegionalAlerts();
    scene.answerRegional({alert});
    test::drainEvents();
    EXPECT_EQ(view->detail(), shown);
    alert.headline = "Updated";
    scene.answerRegional({alert});
    model.refreshRegionalAlerts();
    scene.answerRegional({alert});
    test::drainEvents();
    // Read again from the view, since the earlier widget may have been replaced and its pointer
    // must not be followed.
    ASSERT_NE(view->detail(), nullptr);
    EXPECT_EQ(view->detail()->alert().headline, "Updated");
}

TEST_F(AlertsViewTests, TheAllAreasLabelNamesTheStates) {
    EXPECT_EQ(AlertsView::allAreasLabel({"LE", "LO", "NY"}), "All of NY");
    // LE and LO are left out, as are codes that do not have two letters, here "NYC" and "X". The
    // rest is sorted, so PA comes after NY although it was given first.
    EXPECT_EQ(AlertsView::allAreasLabel({"PA", "LE", "NY", "LO", "NYC", "X"}), "All of NY, PA");

    PointInfo pennsylvania = test::pointOf("PBZ");
    // The state comes from the point of the saved place, which is how Pittsburgh adds PA to the
    // areas.
    pennsylvania.state = "PA";
    AppModel& model = scene.start({test::savedPlace("Pittsburgh", pittsburgh)}, {}, pennsylvania);
    open(model);
    EXPECT_EQ(segmentLabel(), "All of NY, PA");
    view->setOnlyMine(false);
    // The message keeps the full sorted list of areas, including the two that the button leaves
    // out.
    EXPECT_EQ(detailPane()[2], "Nothing active in LE, LO, NY, PA.");
}

// The national collection recorded on 2025-12-15 at 21:53:46 UTC, loaded as the regional alerts
// at that time, with saved places in Buffalo and Orchard Park: both are under Winter Weather
// Advisories of NWS Buffalo (Northern Erie, NYZ010; Southern Erie, NYZ085).
class AlertsViewRecordedTests : public RecordedDocumentTest {
protected:
    static constexpr const char* advisoryNorth =
        "urn:oid:2.49.0.1.840.0.6af1930f8f055bcfd82505925b4762544ed028c4.005.1";
    static constexpr const char* advisorySouth =
        "urn:oid:2.49.0.1.840.0.6af1930f8f055bcfd82505925b4762544ed028c4.006.1";

    // Sets the scene's present to the moment of the recording, since the remaining times are
    // counted from it and alerts that have ended are dropped.
    test::AlertScene scene{Date::fromUnixSeconds(1765835626)};
    std::unique_ptr<AlertsView> view;

    void openOnTheRecording() {
        const auto national = NWSDecoding::alerts(
            recorded("derived/wxgov_alerts_active_national_529_anchored-2025-12-15T21-53Z.json"));
        const auto byID = [&](const char* id) {
            // Both ids must be in the recording, as the search result is dereferenced without a
            // further check.
            return *std::find_if(national.begin(), national.end(),
                                 [&](const WeatherAlert& alert) { return alert.id == id; });
        };
        scene.harness.live.alerts->zoneShapes.answerAll([](const std::string& zone) {
            if (zone.ends_with("/NYZ010")) {
                // This box holds Buffalo and the one below holds Orchard Park. They do not
                // overlap, so each place is matched through one zone.
                return std::optional(test::box({42.85, -78.95}, {42.95, -78.8}));
            }
            if (zone.ends_with("/NYZ085")) {
                return std::optional(test::box({42.7, -78.8}, {42.8, -78.7}));
            }
            // Spelled out with its type because the return statements of a lambda must agree; a
            // bare nullopt would not compile beside the others.
            return std::optional<GeoShape>();
        });
        // Each place gets its own advisory through its point, and the regional answer then brings
        // the same two again within the full collection.
        AppModel& model = scene.start({test::savedPlace("Buffalo", test::buffalo),
                                       test::savedPlace("Orchard Park", orchardPark)},
                                      {{byID(advisoryNorth)}, {byID(advisorySouth)}});
        scene.answerRegional(national);
        // Waits for both outlines, as further zones are answered without one and add nothing. A
        // failure here leaves this helper but not the calling test.
        ASSERT_TRUE(
            test::settleUntil(scene.harness, [&] { return model.zoneShapes().size() == 2; }));
        // Made last, when the alerts are already in, so the page can select its first alert on
        // opening.
        view = std::make_unique<AlertsView>(model, nullptr, scene.harness.clock.function());
    }

    const AlertListModel& rows() const {
        return *qobject_cast<const AlertListModel*>(
            view->findChild<QListView*>(QStringLiteral("alertList"))->model());
    }
};

TEST_F(AlertsViewRecordedTests, MyLocationsListsThePlacesAdvisories) {
    openOnTheRecording();
    // One title and two advisories: the copies from the places and from the national collection
    // have been merged.
    ASSERT_EQ(rows().rowCount(), 3);
    EXPECT_EQ(rows().section(0), AlertCategory::advisory);
    EXPECT_EQ(rows().alertRow(1)->alert.id, advisoryNorth);
    EXPECT_EQ(rows().alertRow(1)->places, "Buffalo");
    EXPECT_EQ(rows().alertRow(1)->endsIn, "14 hr 5 min");
    EXPECT_EQ(rows().alertRow(2)->alert.id, advisorySouth);
    EXPECT_EQ(rows().alertRow(2)->places, "Orchard Park");
    EXPECT_EQ(view->selection(), advisoryNorth);
    EXPECT_EQ(view->findChild<QPushButton*>(QStringLiteral("allAreasSegment"))->text(),
              QStringLiteral("All of NY"));
}

TEST_F(AlertsViewRecordedTests, AllAreasListsEveryAlertOnceInCategoryOrder) {
    openOnTheRecording();
    view->setOnlyMine(false);
    std::set<std::string> ids;
    std::vector<AlertCategory> sections;
    for (int row = 0; row < rows().rowCount(); ++row) {
        if (const auto* alert = rows().alertRow(row)) {
            // The insertion fails for an id seen before, so a repeated alert is reported with its
            // id.
            EXPECT_TRUE(ids.insert(alert->alert.id).second) << alert->alert.id;
            // Looks at the last title passed, so the list has to begin with a title before its
            // first alert.
            EXPECT_EQ(HazardStyle::forEvent(alert->alert.event).category, sections.back());
        } else {
            sections.push_back(*rows().section(row));
        }
    }
    // Equals the number of alerts in the recording, so none was dropped in the wide scope.
    EXPECT_EQ(ids.size(), 529u);
    // Works on the enum values, so their declared order is the order of the sections. Equal
    // neighbours would pass here.
    EXPECT_TRUE(std::is_sorted(sections.begin(), sections.end()));
    EXPECT_EQ(sections.size(), 5u);
    // Widening the scope puts hundreds of alerts around it, but the selection made on opening
    // stays.
    EXPECT_EQ(view->selection(), advisoryNorth);
    ASSERT_NE(view->detail(), nullptr);
    EXPECT_EQ(view->detail()->alert().id, advisoryNorth);
}

} // namespace
} // namespace velmora
