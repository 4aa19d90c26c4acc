/*
 * Fills the app with a text that is an HTML image tag pointing at a probe file, shows pages,
 * sheets, tooltips and search results, and checks that nothing opened the probe. OutsideTexts puts
 * the text into places, forecasts, alerts, reports and journal entries; the fixture makes the fake
 * services answer with them, and start() saves the rest before the model runs. showEverything()
 * then goes through the widgets and returns the first one that caused an open, so a failure names
 * its source.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Pages/Journal/JournalEditor.h"
#include "Velmora/Pages/Onboarding/AddLocationView.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/FakePositionSource.h"
#include "Velmora/Support/FifoProbe.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Window/RootView.h"
#include "ZodezudArir/Store/JournalStore.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora::test {
namespace {

// Texts that come from outside and name a file as rich text would load it: every one of them
// names the probe, so a view that shows any of them as rich text opens the probe.
class OutsideTexts {
public:
    // For a probe at /tmp/probe the text is <img src="/tmp/probe">Buffalo. A Qt label or tooltip
    // that detects the format by itself takes this for rich text and loads the image.
    explicit OutsideTexts(const std::string& probe) : text_("<img src=\"" + probe + "\">Buffalo") {}

    const std::string& text() const { return text_; }

    // Places made here differ only in their coordinates and what savedPlace() itself adds; name
    // and subtitle are the same text.
    SavedLocation place(Coordinate coordinate) const {
        SavedLocation place = savedPlace(text_, coordinate);
        place.subtitle = text_;
        return place;
    }

    PointInfo point() const {
        PointInfo point = pointOf("BUF");
        point.city = text_;
        point.state = text_;
        return point;
    }

    StationObservation observation() const {
        StationObservation observation;
        observation.stationID = "KBUF";
        observation.stationName = text_;
        observation.timestamp = testNow - 600;
        observation.textDescription = text_;
        observation.temperatureC = -3;
        observation.windSpeedKmh = 20;
        observation.windDirectionDegrees = 250;
        return observation;
    }

    Forecast forecast() const {
        Forecast forecast;
        // Four hours back to back from testNow, by turns day and night. The fixture uses the
        // result for both the daily and the hourly forecast.
        for (int index = 0; index < 4; ++index) {
            ForecastPeriod period;
            period.number = index + 1;
            period.name = text_;
            period.start = testNow + 3600.0 * index;
            period.end = testNow + 3600.0 * (index + 1);
            period.isDaytime = index % 2 == 0;
            period.temperatureC = -1;
            period.windSpeedText = text_;
            period.windDirectionText = text_;
            period.shortForecast = text_;
            period.detailedForecast = text_;
            forecast.periods.push_back(period);
        }
        return forecast;
    }

    WeatherAlert alert() const {
        // The id is fixed, so the alert from a later call can be selected in the model although it
        // is a new object.
        WeatherAlert alert = activeAlert("urn:oid:outside", text_);
        alert.headline = text_;
        alert.description = text_;
        alert.instruction = text_;
        alert.senderName = text_;
        alert.areaDescription = text_;
        // The text follows an ordinary web prefix, so a view that turns this field into a link
        // carries it along.
        alert.webURL = "https://alerts.weather.gov/" + text_;
        return alert;
    }

    StormReport report() const {
        StormReport report;
        report.time = testNow - 1800;
        report.event = "Snow";
        report.location = text_;
        report.county = text_;
        report.state = text_;
        report.magnitude = 12;
        report.magnitudeUnit = "Inch";
        report.magnitudeKind = StormReport::MagnitudeKind::measured;
        report.source = text_;
        report.remarks = text_;
        report.office = "BUF";
        return report;
    }

    StormEntry entry() const {
        StormEntry entry;
        // Each call makes a new id, so two calls give two different entries. To select the saved
        // one, take its id from the model.
        entry.id = Uuid::random();
        entry.title = text_;
        entry.startedAt = testNow - 7200;
        entry.placeName = text_;
        entry.notes = text_;
        ConditionSnapshot snapshot;
        snapshot.id = Uuid::random();
        snapshot.placeName = text_;
        snapshot.observation = observation();
        snapshot.alertEvents = {text_};
        snapshot.capturedAt = testNow - 600;
        entry.snapshots = {snapshot};
        entry.createdAt = testNow - 7200;
        entry.updatedAt = testNow - 600;
        return entry;
    }

private:
    std::string text_;
};

// The class and name of a widget, and of the item view cell, for a failure message.
std::string describe(const QWidget& widget, const char* what = "",
                     std::optional<QModelIndex> cell = std::nullopt) {
    std::string text = std::string(widget.metaObject()->className()) + " \"" +
                       widget.objectName().toStdString() + "\"";
    if (cell) {
        text += " cell " + std::to_string(cell->row()) + "," + std::to_string(cell->column());
    }
    // `what` goes last, after the cell, as in: QListView "alerts" cell 2,0 tooltip.
    return text + what;
}

// Lays out and paints every widget shown in `root` and shows each one's tooltip, the cells of
// item views one by one, as hovering would. Returns the first that opened the probe.
std::string showEverything(QWidget& root, const FifoProbe& probe) {
    // Pending layout and paint events run before the first count is taken. An open during this
    // drain or the one at the end is blamed on no widget, which is why the tests also ask
    // probe.wasOpened().
    test::drainEvents();
    std::string culprit;
    int opens = probe.openCount();
    const auto check = [&](const QWidget& widget, const char* what,
                           std::optional<QModelIndex> cell = std::nullopt) {
        QToolTip::hideText();
        // Only the first culprit is kept, but the count is brought up to date each time, so a
        // widget is not blamed for an open that came before it.
        if (culprit.empty() && probe.openCount() != opens) {
            culprit = describe(widget, what, cell);
        }
        opens = probe.openCount();
    };
    // The search takes in descendants at any depth but not `root` itself.
    for (QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisible()) {
            continue;
        }
        // Grabbing paints the children as well, and parents come before their children in this
        // list, so the widget named may be an ancestor of the one that really opened the probe.
        widget->grab();
        check(*widget, " painted");
        const QPoint centre = widget->rect().center();
        // Sent straight to the widget, so neither a mouse nor the hover delay is needed.
        QHelpEvent event(QEvent::ToolTip, centre, widget->mapToGlobal(centre));
        QApplication::sendEvent(widget, &event);
        check(*widget, " tooltip");
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel& model = *view->model();
            // Without a parent index the counts cover top-level rows only; children in a tree
            // model are not visited.
            for (int row = 0; row < model.rowCount(); ++row) {
                for (int column = 0; column < model.columnCount(); ++column) {
                    const QModelIndex index = model.index(row, column);
                    const QPoint point = view->visualRect(index).center();
                    QHelpEvent cellEvent(QEvent::ToolTip, point,
                                         view->viewport()->mapToGlobal(point));
                    // Item views answer tooltip events that reach their viewport, and visualRect()
                    // is in viewport coordinates, so the event goes there and not to the view.
                    QApplication::sendEvent(view->viewport(), &cellEvent);
                    check(*view, " tooltip", index);
                }
            }
        }
    }
    test::drainEvents();
    return culprit;
}

class OutsideTextTests : public testing::Test {
protected:
    OutsideTextTests() : probe(harness.dataFolder() / "probe"), outside(probe.path().string()) {
        harness.clock.set(testNow);
        FakeServices& live = harness.live;
        // The general answers come first; the lines after it then put the outside texts in place
        // of the ones that matter here.
        live.answerEverything(testNow);
        live.forecasts->points.succeedAll(fetched(outside.point(), testNow));
        live.forecasts->observations.succeedAll(fetched(outside.observation(), testNow));
        live.forecasts->forecasts.succeedAll(fetched(outside.forecast(), testNow));
        live.forecasts->hourlyForecasts.succeedAll(fetched(outside.forecast(), testNow));
        live.alerts->pointAlerts.succeedAll(fetched(std::vector{outside.alert()}, testNow));
        live.alerts->areaAlerts.succeedAll(fetched(std::vector{outside.alert()}, testNow));
        live.stormReports->reports.succeedAll(fetched(std::vector{outside.report()}, testNow));
        harness.sample.answerEverything(testNow);
    }

    AppModel& start() {
        // Written into the harness's data folder before the model starts, so that the model finds
        // the entry when it loads its journal.
        JournalStore(harness.dataFolder() / "Journal").save({outside.entry()});
        harness.startSettled({outside.place(buffalo), outside.place({43.1566, -77.6088})});
        return harness.model();
    }

    // The order of these members matters: the probe's path lies in the harness's data folder, and
    // the texts are built from the probe's path.
    AppModelHarness harness;
    FifoProbe probe;
    OutsideTexts outside;
};

TEST_F(OutsideTextTests, NoPageSheetRowOrTooltipLoadsWhatAnOutsideTextNames) {
    AppModel& model = start();
    RootView view(model);
    view.resize(1360, 860);
    view.show();
    // With a place and an alert selected, the views that depend on a selection have something to
    // show.
    model.setSelectedLocationID(model.locations().front().id);
    model.setMapAlertSelection(outside.alert().id);
    for (const auto section : {AppModel::Section::map, AppModel::Section::alerts,
                               AppModel::Section::lakeEffect, AppModel::Section::journal}) {
        model.setSection(section);
        // The id is read from the model because outside.entry() would make a new one.
        if (section == AppModel::Section::journal) {
            model.setSelectedEntryID(model.journal().front().id);
        }
        // Lets the fake answers arrive first, so the page is inspected with its outside texts and
        // not while still loading.
        harness.settle();
        // An empty string means that no widget opened the probe; otherwise the failure shows the
        // culprit and the page.
        EXPECT_EQ(showEverything(view, probe), "") << "on page " << title(section);
    }

    // Both sheets are asked for together, and draining the events gives them the chance to appear
    // as dialogs under the view.
    model.setPresentedAlert(outside.alert());
    model.setRenamingLocation(model.locations().front());
    test::drainEvents();
    for (QDialog* sheet : view.findChildren<QDialog*>()) {
        EXPECT_EQ(showEverything(*sheet, probe), "") << "in sheet " << describe(*sheet);
    }

    EXPECT_FALSE(probe.wasOpened());
}

TEST_F(OutsideTextTests, TheJournalEditorLoadsNothingAnOutsideTextNames) {
    AppModel& model = start();
    // The entry is handed over directly, so this test does not depend on the journal page or on a
    // selection.
    JournalEditor editor(model, outside.entry(), harness.clock.function());
    editor.resize(700, 900);
    editor.show();
    EXPECT_EQ(showEverything(editor, probe), "");

    EXPECT_FALSE(probe.wasOpened());
}

TEST_F(OutsideTextTests, SearchCompletionsLoadNothingTheGeocoderNames) {
    start();
    // The second completion has an ordinary title, so the outside text is also tried in the second
    // field alone.
    const std::vector<PlaceCompletion> completions = {
        {outside.text(), outside.text(), buffalo},
        {"Buffalo", outside.text(), {42.9, -78.9}},
    };
    // The search function ignores the query and the stop token and returns its own copy of the
    // completions.
    AddLocationView::Services services{
        [completions](const std::string&, std::stop_token) { return completions; }, harness.queue,
        [](QObject* parent) { return new FakePositionSource(parent); }, harness.workers};
    AddLocationView view(harness.model(), std::move(services));
    view.resize(520, 640);
    view.show();
    view.findChild<QLineEdit*>(QStringLiteral("searchField"))->setText(QStringLiteral("Buffalo"));
    // Typing only starts the debounce. Moving the harness's queue on by that time makes the search
    // due without a real wait.
    harness.queue->advance(PlaceSearch::debounceSeconds);
    // Asserted because with an empty list the checks below would pass without having shown any
    // completion.
    ASSERT_TRUE(settleUntil(harness, [&] { return !view.search().results().empty(); }));

    EXPECT_EQ(showEverything(view, probe), "");
    EXPECT_FALSE(probe.wasOpened());
}

} // namespace
} // namespace velmora::test
