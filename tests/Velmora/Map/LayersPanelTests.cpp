/*
 * Runs the layers button and panel against an application model whose alert, report and radar
 * services are fakes. A test fills the shared answers, starts the model or refreshes it, waits
 * until nothing is loading, and then reads row texts and colours from child widgets found by name.
 * Ages come from the harness clock, which moves only when a test moves it. Other tests click the
 * switches and the slider and compare the model's settings with the file saved on disk.
 */
#include "Velmora/App/RadarController.h"
#include "Velmora/Map/LayersButton.h"
#include "Velmora/Map/LayersPanel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Theme/Theme.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::activeAlert;
using test::squareAround;
using test::testNow;

// An alert with its own geometry. One made by activeAlert alone counts as not yet outlined in the
// status text.
WeatherAlert outlined(const std::string& id) {
    WeatherAlert alert = activeAlert(id, "Lake Effect Snow Warning");
    alert.geometry = squareAround(test::buffalo);
    return alert;
}

// A report ten minutes old. Without a coordinate it cannot be placed on the map, and the report
// count leaves it out.
StormReport report(std::optional<Coordinate> coordinate) {
    StormReport made;
    made.time = testNow - 600;
    made.event = "Snow";
    made.location = "Hamburg";
    made.coordinate = coordinate;
    made.office = "BUF";
    return made;
}

// What the fake services answer; read by their worker threads, set by the test before it asks
// for a refresh.
struct Answers {
    std::mutex mutex;
    std::vector<WeatherAlert> regional;
    std::vector<StormReport> reports;
    RadarTimeline timeline;
    // While set, answer() throws it for alerts, reports and the timeline alike.
    std::optional<WeatherError> failure;
    // Two minutes before testNow, hence the "checked 2 min ago" texts. It stays put when the clock
    // advances.
    Date fetchedAt = testNow - 120;

    // The value is a reference into this struct, so it is read with the lock held.
    template <class T> Fetched<T> answer(const T& value) {
        std::lock_guard lock(mutex);
        if (failure) {
            throw *failure;
        }
        return test::fetched(value, fetchedAt);
    }
};

// Fixture that owns the harness, the answers and a panel built on demand.
class Panel : public testing::Test {
protected:
    Panel() {
        harness.clock.set(testNow);
        harness.live.answerEverything();
        auto& live = harness.live;
        // These handlers look into the answers when a request comes in, so a test can change the
        // answers and refresh without installing new handlers.
        live.alerts->areaAlerts.answerAll(
            [this](const auto&) { return answers.answer(answers.regional); });
        live.stormReports->reports.answerAll(
            [this](const auto&) { return answers.answer(answers.reports); });
        live.radar->timelines.answerAll(
            [this](const auto&) { return answers.answer(answers.timeline); });
    }

    AppModel& start() {
        AppModel& model = harness.startSettled({test::savedPlace("Buffalo", test::buffalo),
                                                test::savedPlace("Boston", {42.629, -78.7376})});
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(test::settleUntil(harness, [&] { return idle(); }));
        return model;
    }

    // Looks only at the loading flags, so it is also true before a first load has begun. Start the
    // loads before waiting on it.
    bool idle() {
        const AppModel& model = harness.model();
        return !model.regionalAlerts().isLoading && !model.stormReports().isLoading &&
               !model.radar()->timeline().isLoading;
    }

    void refreshAll() {
        AppModel& model = harness.model();
        model.refreshRegionalAlerts();
        model.refreshStormReports();
        model.radar()->refreshTimeline();
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(test::settleUntil(harness, [&] { return idle(); }));
    }

    // Built at the first call, because it needs a model that has already been started. Later calls
    // return the same panel, so tests see it update itself and not a fresh one.
    LayersPanel& panel() {
        if (!panel_) {
            panel_.emplace(harness.model(), QStringLiteral("© OpenStreetMap contributors"), nullptr,
                           harness.clock.function());
        }
        return *panel_;
    }
    QWidget* row(const char* name) { return panel().findChild<QWidget*>(name); }
    std::string status(const char* rowName) {
        return row(rowName)->findChild<QLabel*>("status")->text().toStdString();
    }
    // A problem is told by colour alone: the status text has the stale colour as resolved for the
    // panel's palette.
    bool isProblem(const char* rowName) {
        const QColor shown =
            row(rowName)->findChild<QLabel*>("status")->palette().color(QPalette::WindowText);
        return shown == Theme::stale().resolved(panel().palette());
    }
    QCheckBox* toggle(const char* rowName) { return row(rowName)->findChild<QCheckBox*>("toggle"); }

    test::AppModelHarness harness;
    Answers answers;
    // Declared after the harness, so it is destroyed first, while the model it refers to still
    // exists.
    std::optional<LayersPanel> panel_;
};

TEST(LayersButtonSummary, NamesTheLayersThatAreOnInPanelOrder) {
    struct Case {
        bool radar, alerts, reports, places;
        const char* summary;
    };
    const Case cases[] = {
        {false, false, false, false, "None"},
        {true, false, false, true, "Radar, Places"},
        {false, true, true, false, "Alerts, Reports"},
        {true, true, true, true, "Radar, Alerts, Reports, Places"},
    };
    for (const auto& c : cases) {
        // The summary is worked out from the settings alone, so no model is needed.
        AppSettings settings;
        settings.showRadar = c.radar;
        settings.showAlertAreas = c.alerts;
        settings.showStormReports = c.reports;
        settings.showLocationMarkers = c.places;
        EXPECT_EQ(LayersButton::activeSummary(settings), c.summary);
    }
}

TEST_F(Panel, ButtonShowsTheSummaryAndFollowsTheSettings) {
    AppModel& model = start();
    LayersButton button(model);
    EXPECT_EQ(button.findChild<QLabel*>("summary")->text(),
              QStringLiteral("Radar, Alerts, Reports, Places"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Map layers"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("Choose map layers (Ctrl+L)"));
    // The button has to follow within this call: nothing is settled or drained before the checks
    // below.
    model.updateSettings([](AppSettings& settings) {
        settings.showRadar = false;
        settings.showAlertAreas = false;
        settings.showStormReports = false;
        settings.showLocationMarkers = false;
    });
    EXPECT_EQ(button.findChild<QLabel*>("summary")->text(), QStringLiteral("None"));
    EXPECT_EQ(button.accessibleDescription(), QStringLiteral("None"));
    EXPECT_EQ(button.findChild<QLabel*>("title")->text(), QStringLiteral("Layers"));
}

TEST_F(Panel, StatusesBeforeAnythingArrived) {
    harness.clock.set(testNow);
    // Not start(), which would settle the first loads and skip the states checked here.
    AppModel& model = harness.startModel();
    // The first refresh pass has not run: nothing is loading yet.
    EXPECT_EQ(LayersPanel::alertStatus(model, testNow), "Not loaded yet");
    EXPECT_EQ(LayersPanel::reportStatus(model, testNow), "Not loaded yet");
    EXPECT_EQ(LayersPanel::radarStatus(model, testNow), "Not loaded yet");

    // Held fakes keep their requests open, so the loading texts can be read after the queue has
    // run the first refresh pass.
    harness.live.alerts->areaAlerts.hold();
    harness.live.stormReports->reports.hold();
    harness.live.radar->timelines.hold();
    harness.queue->drain();
    model.radar()->refreshTimeline();
    EXPECT_EQ(LayersPanel::alertStatus(model, testNow), "Loading…");
    // The office is already known while its reports are still on their way.
    EXPECT_EQ(LayersPanel::reportStatus(model, testNow), "Loading… · office BUF");
    EXPECT_EQ(LayersPanel::radarStatus(model, testNow), "Loading…");

    // Set before the held requests are released, so that all three end in the failure.
    answers.failure = WeatherError::offline();
    harness.live.alerts->areaAlerts.release();
    harness.live.stormReports->reports.release();
    harness.live.radar->timelines.release();
    ASSERT_TRUE(test::settleUntil(harness, [&] { return idle(); }));
    for (const char* name : {"radarRow", "alertRow", "reportRow"}) {
        EXPECT_EQ(status(name), "Unavailable: You're offline") << name;
        EXPECT_TRUE(isProblem(name)) << name;
    }
}

TEST_F(Panel, CountsAndAgesOfTheFetchedData) {
    // Six alerts, but the expired one ended a minute ago: five are active. Of those, "d" and "e"
    // have no geometry, which gives "2 without an outline yet"; the expired one has none either
    // and is not counted there.
    answers.regional = {outlined("a"),
                        outlined("b"),
                        outlined("c"),
                        activeAlert("d", "Winter Storm Watch"),
                        activeAlert("e", "Wind Advisory"),
                        activeAlert("expired", "Winter Storm Warning", testNow - 60)};
    // Only the first has a coordinate, so the row says "1 report".
    answers.reports = {report(test::buffalo), report(std::nullopt)};
    // The later scan is the one named: 300 seconds before testNow is "5 min ago".
    answers.timeline.available = {testNow - 900, testNow - 300};
    answers.timeline.frames = answers.timeline.available;
    start();
    const std::string scan = WeatherTime("America/New_York").time(testNow - 300);
    EXPECT_EQ(status("radarRow"), "Latest scan " + scan + " (5 min ago)");
    EXPECT_EQ(status("alertRow"), "5 active · checked 2 min ago · 2 without an outline yet");
    EXPECT_EQ(status("reportRow"), "1 report · office BUF · checked 2 min ago");
    EXPECT_EQ(status("placesRow"), "2 saved");
    for (const char* name : {"radarRow", "alertRow", "reportRow", "placesRow"}) {
        EXPECT_FALSE(isProblem(name)) << name;
    }
    EXPECT_EQ(toggle("alertRow")->accessibleDescription().toStdString(), status("alertRow"));

    // Every alert outlined: no tail. Two placed reports: the plural.
    answers.regional = {outlined("a"), outlined("b")};
    answers.reports = {report(test::buffalo), report(test::rochester)};
    refreshAll();
    EXPECT_EQ(status("alertRow"), "2 active · checked 2 min ago");
    EXPECT_EQ(status("reportRow"), "2 reports · office BUF · checked 2 min ago");

    // A failed refresh keeps the counts and ages of what was fetched, in the problem colour.
    answers.failure = WeatherError::http(503);
    // Ten more minutes on the clock with the old data kept: 2 becomes 12 minutes since the check,
    // and the scan goes from 5 to 15.
    harness.clock.advance(600);
    refreshAll();
    EXPECT_EQ(status("alertRow"), "2 active · checked 12 min ago");
    EXPECT_EQ(status("reportRow"), "2 reports · office BUF · checked 12 min ago");
    EXPECT_EQ(status("radarRow"), "Latest scan " + scan + " (15 min ago)");
    // The places row is left out, as its count comes from the saved places and not from a fetch.
    for (const char* name : {"radarRow", "alertRow", "reportRow"}) {
        EXPECT_TRUE(isProblem(name)) << name;
    }
}

TEST_F(Panel, UnavailableRadarShowsItsProvidersCreditAsAProblem) {
    AppModel& model = start();
    EXPECT_FALSE(isProblem("radarRow"));
    // The sample scenario's radar offers no radar, whatever its timeline holds.
    harness.sample.answerEverything();
    harness.sample.radar->available = false;
    model.setSampleMode(true);
    harness.settle();
    // With no radar to offer, the status is the provider's credit text and not a scan time.
    EXPECT_EQ(status("radarRow"), "Fake radar");
    EXPECT_TRUE(isProblem("radarRow"));
    EXPECT_EQ(LayersPanel::radarStatus(model, testNow), "Fake radar");
}

TEST_F(Panel, SwitchesAndSliderWriteTheSavedSettings) {
    AppModel& model = start();
    struct Case {
        const char* row;
        bool AppSettings::*setting;
    };
    const Case cases[] = {{"radarRow", &AppSettings::showRadar},
                          {"alertRow", &AppSettings::showAlertAreas},
                          {"reportRow", &AppSettings::showStormReports},
                          {"placesRow", &AppSettings::showLocationMarkers}};
    // Reads the settings back from disk. Settling first lets a pending write finish, otherwise the
    // file could still hold the older values.
    const auto saved = [this] {
        harness.settle();
        return JSONFileStore<AppSettings>(harness.dataFolder() / "settings.json")
            .load(AppSettings{})
            .first;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(toggle(c.row)->isChecked());
        toggle(c.row)->click();
        EXPECT_FALSE(model.settings().*c.setting);
        EXPECT_FALSE(saved().*c.setting);
    }
    // By now the four switches are off, and the whole settings value has to match the file, not
    // just the flags clicked.
    EXPECT_EQ(model.settings(), saved());

    // The loop left radar off, which hides the opacity row. The panel is not shown, so visibility
    // is asked relative to it; isVisible() would be false in any case.
    EXPECT_FALSE(row("opacityRow")->isVisibleTo(&panel()));
    toggle("radarRow")->click();
    EXPECT_TRUE(row("opacityRow")->isVisibleTo(&panel()));

    auto* slider = panel().findChild<QSlider*>("opacitySlider");
    EXPECT_EQ(slider->value(), 720);
    EXPECT_EQ(slider->accessibleName(), QStringLiteral("Radar opacity"));
    // Read in whole percent, not as the slider's thousandths.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(slider);
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("72 percent"));
    // 290 thousandths is stored as 0.29. As a double, 0.29 times 100 falls just below 29, and
    // cutting it to a whole number gives 28.
    slider->setValue(290);
    EXPECT_EQ(model.settings().radarOpacity, 0.29);
    EXPECT_EQ(saved().radarOpacity, 0.29);
    EXPECT_EQ(spoken->text(QAccessible::Value), QStringLiteral("28 percent"));
    // The lowest opacity is 0.2, so a request for 0 ends there.
    slider->setValue(0);
    EXPECT_EQ(model.settings().radarOpacity, 0.2);
}

TEST_F(Panel, RowsKeepTheirPlaceWhenTheOpacityRowComesAndGoes) {
    start();
    // Positions are only meaningful once the panel is shown and its layout has run.
    panel().show();
    test::drainEvents();
    ASSERT_TRUE(row("opacityRow")->isVisible());
    const auto tops = [this] {
        std::vector<int> result;
        for (const char* name : {"alertRow", "reportRow", "placesRow", "footer"}) {
            result.push_back(panel().findChild<QWidget*>(name)->geometry().top());
        }
        return result;
    };
    const std::vector<int> withOpacity = tops();
    toggle("radarRow")->click();
    test::drainEvents();
    EXPECT_FALSE(row("opacityRow")->isVisible());
    // Equal tops mean that the hidden row's space stays reserved and the rows below do not jump.
    EXPECT_EQ(tops(), withOpacity);
    toggle("radarRow")->click();
    test::drainEvents();
    EXPECT_EQ(tops(), withOpacity);
}

// The percentage is cut, not rounded: 0.29 gives 28, while 0.75, 1.0 and 0.2 come out whole.
TEST_F(Panel, OpacityTextCutsToWholePercent) {
    EXPECT_EQ(LayersPanel::opacityText(0.75), "75 percent");
    EXPECT_EQ(LayersPanel::opacityText(0.29), "28 percent");
    EXPECT_EQ(LayersPanel::opacityText(1.0), "100 percent");
    EXPECT_EQ(LayersPanel::opacityText(0.2), "20 percent");
}

TEST_F(Panel, TitlesAndFooter) {
    start();
    EXPECT_EQ(panel().width(), 330);
    EXPECT_EQ(panel().findChild<QLabel*>("heading")->text(), QStringLiteral("Map Layers"));
    EXPECT_EQ(panel().findChild<QLabel*>("footer")->text(),
              QStringLiteral("Base map © OpenStreetMap contributors. Weather data from "
                             "NOAA/National Weather Service."));
    EXPECT_EQ(row("reportRow")->findChild<QLabel*>("detail")->text(),
              QStringLiteral("NWS Local Storm Reports, last 48 h"));

    int closings = 0;
    QObject::connect(&panel(), &LayersPanel::closed, [&closings] { ++closings; });
    panel().show();
    panel().hide();
    // Showing must not emit closed; the single hide emits it once.
    EXPECT_EQ(closings, 1);
}

} // namespace
} // namespace velmora
