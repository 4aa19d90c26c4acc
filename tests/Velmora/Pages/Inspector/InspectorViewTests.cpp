/*
 * Runs an InspectorView over an AppModel whose services answer from the test harness, and checks
 * what it shows as the selection, weather, units and clock change. A test first calls start(),
 * which saves places, starts the model and builds the view on top of it. Most then call
 * answerLoads() to set the replies and waitForLoads() to let the loads end before any label is
 * read. The harness clock is shared by the replies and the view, so ages and period times agree.
 * Since the view makes a new detail for another place, tests reach widgets through
 * inspector->detail() after a selection change.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/App/PlaceLoading.h"
#include "Velmora/Pages/Inspector/ForecastRow.h"
#include "Velmora/Pages/Inspector/InspectorView.h"
#include "Velmora/Pages/Inspector/LocationDetail.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/SectionBuilds.h"
#include "Velmora/Support/Waiting.h"
#include "Velmora/Support/WeatherStates.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace velmora {
namespace {

const Coordinate rochesterCoordinate{43.1566, -77.6088};

class InspectorViewTests : public testing::Test {
protected:
    test::AppModelHarness harness;
    // Tests select, rename and refresh by the ids of these two objects, so the same objects must
    // be the ones handed to start().
    SavedLocation buffalo = test::savedPlace("Buffalo", test::buffalo);
    SavedLocation rochester = test::savedPlace("Rochester", rochesterCoordinate);
    // Made after the harness, so it goes before the model does.
    std::unique_ptr<InspectorView> inspector;

    // The places are saved before the model starts, so that it finds them, and the view is built
    // last because it needs the running model. The view gets the clock as a function, so a later
    // clock.advance() reaches it. The harness keeps the model; callers only borrow the reference.
    AppModel& start(const std::vector<SavedLocation>& places) {
        harness.saveLocations(places);
        AppModel& model = harness.startModel();
        inspector =
            std::make_unique<InspectorView>(model, nullptr, [this] { return harness.clock.now(); });
        return model;
    }

    // Answers every request: each place gets a point, an observation of -2 °C, a forecast and
    // an hourly forecast of three periods each, and `alerts`.
    void answerLoads(const std::vector<WeatherAlert>& alerts = {}) {
        const Date now = harness.clock.now();
        // The general answers come first; the calls below then give the particular values that the
        // tests read.
        harness.live.answerEverything(now);
        StationObservation observation;
        observation.stationID = "KBUF";
        observation.timestamp = now - 600;
        observation.temperatureC = -2;
        harness.live.forecasts->observations.succeedAll(test::fetched(observation, now));
        Forecast forecast;
        // The periods last 12 hours (43200 s) and touch without a gap: number 1 runs from now to
        // now + 12 h, number 2 from there to now + 24 h. Numbers start at 1, hence the number - 1
        // in the start.
        for (std::int64_t number = 1; number <= 3; ++number) {
            forecast.periods.push_back(
                ForecastPeriod{.number = number,
                               .name = "Period " + std::to_string(number),
                               .start = now + 43200.0 * static_cast<double>(number - 1),
                               .end = now + 43200.0 * static_cast<double>(number),
                               .shortForecast = "Snow",
                               .detailedForecast = "Snow, heavy at times."});
        }
        harness.live.forecasts->forecasts.succeedAll(test::fetched(forecast, now));
        // The same three 12-hour periods serve as the hourly forecast; the tests here don't depend
        // on their length.
        harness.live.forecasts->hourlyForecasts.succeedAll(test::fetched(forecast, now));
        harness.live.alerts->pointAlerts.succeedAll(test::fetched(alerts, now));
    }

    // A timeout fails the assertion, which leaves only this helper: the calling test records the
    // failure and goes on.
    void waitForLoads(AppModel& model) {
        ASSERT_TRUE(test::settleUntil(harness, [&] {
            return std::all_of(model.locations().begin(), model.locations().end(),
                               [&](const SavedLocation& place) {
                                   const LocationWeather weather = model.weather(place.id);
                                   // The check for a fetched observation keeps the wait from
                                   // ending before the first load has begun, when no loading flag
                                   // is up yet. The hourly forecast is asked about separately,
                                   // since its load isn't one that disables the refresh button.
                                   return weather.observation.fetched && !isPlaceLoading(weather) &&
                                          !weather.hourly.isLoading;
                               });
        }));
    }

    bool placeholderShows() const {
        // The window itself isn't shown in these tests, so isVisible() would be false throughout.
        // isVisibleTo() tells whether the placeholder would appear if the inspector did.
        return inspector->detail() == nullptr &&
               test::child<QWidget>(*inspector, "placeholder")->isVisibleTo(inspector.get());
    }
    // Needs a shown place: detail() is null while the placeholder shows, and it is dereferenced
    // here.
    std::string shownText(const char* label) const {
        return test::labelText(*inspector->detail(), label);
    }
};

TEST_F(InspectorViewTests, PlaceholderOffersToAddAPlace) {
    AppModel& model = start({});
    EXPECT_TRUE(placeholderShows());
    EXPECT_EQ(test::labelText(*inspector, "placeholderTitle"), "No Location Selected");
    EXPECT_EQ(test::labelText(*inspector, "placeholderText"),
              "Add a place to see its conditions, forecast and alerts.");
    auto* add = test::child<QPushButton>(*inspector, "addLocationButton");
    EXPECT_EQ(add->text(), QStringLiteral("Add Location\u2026"));
    add->click();
    // The button only asks the model to present the form; the flag on the model is the whole
    // effect checked.
    EXPECT_TRUE(model.showAddLocation());
    EXPECT_GE(inspector->minimumWidth(), 280);
}

TEST_F(InspectorViewTests, ASelectionNamingNoSavedPlaceShowsThePlaceholder) {
    AppModel& model = start({buffalo});
    // Nothing was selected by the test, yet a detail exists: the model starts with a saved place
    // selected.
    EXPECT_NE(inspector->detail(), nullptr);
    // A random id matches no saved place. The view must drop the detail it had rather than go on
    // showing Buffalo.
    model.setSelectedLocationID(Uuid::random());
    EXPECT_TRUE(placeholderShows());
    model.setSelectedLocationID(buffalo.id);
    EXPECT_EQ(shownText("name"), "Buffalo");
}

TEST_F(InspectorViewTests, FollowsTheSelectedPlaceItsWeatherAndTheUnits) {
    AppModel& model = start({buffalo, rochester});
    answerLoads();
    harness.queue->drain();
    waitForLoads(model);
    // Buffalo is the first of the two saved places, and so the one selected at the start.
    EXPECT_EQ(shownText("name"), "Buffalo");
    // -2 °C is -2 × 1.8 + 32 = 28.4 °F, shown rounded.
    EXPECT_EQ(shownText("temperature"), "28\u00B0");

    // Marked rather than compared by address: the allocator may reuse the old view's memory.
    inspector->detail()->setProperty("shownPlace", QStringLiteral("Buffalo"));
    model.setSelectedLocationID(rochester.id);
    // A property that was never set reads as an invalid QVariant, so the detail shown now can't be
    // the marked one.
    EXPECT_FALSE(inspector->detail()->property("shownPlace").isValid());
    EXPECT_EQ(shownText("name"), "Rochester");

    model.updateSettings([](AppSettings& settings) { settings.units = UnitPreferences::metric; });
    EXPECT_EQ(shownText("temperature"), "-2\u00B0");

    model.rename(rochester.id, "Rochester, NY");
    EXPECT_EQ(shownText("name"), "Rochester, NY");
}

TEST_F(InspectorViewTests, TheShownPlaceBuildsAgainOnlyWhatChanged) {
    using Names = test::SectionNames;
    AppModel& model = start({buffalo, rochester});
    answerLoads();
    harness.queue->drain();
    waitForLoads(model);
    // This reference holds only while Buffalo stays selected. After the selection changes below,
    // the detail must be fetched from the inspector again.
    const LocationDetail& detail = *inspector->detail();

    EXPECT_EQ(test::sectionsBuiltBy(detail, [&] { model.rename(buffalo.id, "Buffalo, NY"); }),
              Names{"header"});
    // A minute on by the inspector's clock, the texts that count from now are written again.
    harness.clock.advance(60);
    // The rename is what hands the view new inputs; the header is built for the name and the other
    // four sections for the new minute. "Observed now" shows no age, so it stays as it was.
    EXPECT_EQ(test::sectionsBuiltBy(detail, [&] { model.rename(buffalo.id, "Buffalo"); }),
              (Names{"header", "alerts", "snow", "hourly", "forecast"}));
    const auto toMetric = [&] {
        model.updateSettings(
            [](AppSettings& settings) { settings.units = UnitPreferences::metric; });
    };
    // The clock stands still since the last build, so the alerts section, which shows no measured
    // values, is left alone this time.
    EXPECT_EQ(test::sectionsBuiltBy(detail, toMetric),
              (Names{"header", "observedNow", "snow", "hourly", "forecast"}));
    EXPECT_EQ(shownText("temperature"), "-2\u00B0");

    // Another place is shown in a view of its own, built whole.
    inspector->detail()->setProperty("shownPlace", QStringLiteral("Buffalo"));
    model.setSelectedLocationID(rochester.id);
    EXPECT_FALSE(inspector->detail()->property("shownPlace").isValid());
    EXPECT_EQ(shownText("name"), "Rochester");
}

TEST_F(InspectorViewTests, ALoadOfAnotherPlaceLeavesTheShownPlaceAlone) {
    AppModel& model = start({buffalo, rochester});
    // Both places get the alert, so Rochester also has a row to mark. It ends an hour from now and
    // stays in force throughout the test.
    answerLoads(
        {test::activeAlert("snow", "Lake Effect Snow Warning", harness.clock.now() + 3600)});
    waitForLoads(model);
    model.setSelectedLocationID(rochester.id);
    // The alert rows are made anew on every rebuild of the view, so a mark on one shows whether
    // the view was rebuilt.
    const auto markShownRow = [&] {
        test::child<QWidget>(*inspector->detail(), "alertRow")->setProperty("kept", true);
    };
    // The row is looked up on each call, because a pointer kept from before a rebuild could refer
    // to a deleted widget.
    const auto shownRowKept = [&] {
        return test::child<QWidget>(*inspector->detail(), "alertRow")->property("kept").isValid();
    };
    markShownRow();
    std::vector<Uuid> changed;
    // Connected after the first loads have ended, so only the changes of the refresh below are
    // recorded.
    QObject::connect(&model, &AppModel::weatherChanged,
                     [&changed](const Uuid& id) { changed.push_back(id); });

    model.refreshLocation(buffalo);
    waitForLoads(model);

    // One change for the loading flags, one for the point, one for each of the other five values.
    EXPECT_EQ(changed, std::vector<Uuid>(7, buffalo.id));
    EXPECT_TRUE(shownRowKept());

    // The counterpart: a load of the shown place does lose the mark, which proves that the check
    // above is able to fail.
    model.refreshLocation(rochester);
    waitForLoads(model);
    EXPECT_FALSE(shownRowKept());
}

TEST_F(InspectorViewTests, OpenRowsLastWhileThePlaceStaysSelected) {
    AppModel& model = start({buffalo, rochester});
    answerLoads();
    harness.queue->drain();
    waitForLoads(model);
    auto rows = inspector->detail()->findChildren<ForecastRow*>();
    // Three rows, although the hourly forecast holds three periods as well: hourly periods don't
    // become ForecastRow widgets.
    ASSERT_EQ(rows.size(), 3);
    rows[1]->setExpanded(true);

    // A new load of the place changes its weather several times.
    model.refreshLocation(buffalo);
    waitForLoads(model);
    // The rows are searched for again, since the load may have replaced them. The open state has
    // to be carried over to the new row for the same period.
    EXPECT_TRUE(inspector->detail()->findChildren<ForecastRow*>()[1]->isExpanded());

    model.setSelectedLocationID(rochester.id);
    // Coming back to Buffalo makes a new detail, and its rows start closed.
    model.setSelectedLocationID(buffalo.id);
    EXPECT_FALSE(inspector->detail()->findChildren<ForecastRow*>()[1]->isExpanded());
}

TEST_F(InspectorViewTests, RefreshButtonStartsALoadAndWaitsForIt) {
    AppModel& model = start({buffalo});
    answerLoads();
    harness.queue->drain();
    waitForLoads(model);
    auto* refresh = test::child<QToolButton>(*inspector->detail(), "refreshButton");
    EXPECT_TRUE(refresh->isEnabled());
    // Earlier loads have already asked for points, so the wait below needs the count from before
    // the click to recognise the new request.
    const std::size_t pointsBefore = harness.live.forecasts->points.callCount();

    // Held before the click, or the load could finish before the disabled button is seen.
    harness.live.forecasts->points.hold();
    refresh->click();
    ASSERT_TRUE(harness.live.forecasts->points.waitForCalls(pointsBefore + 1));
    harness.queue->drain();
    EXPECT_FALSE(test::child<QToolButton>(*inspector->detail(), "refreshButton")->isEnabled());
    // Until this release the points request stays open, and waitForLoads() couldn't succeed.
    harness.live.forecasts->points.release();
    waitForLoads(model);
    EXPECT_TRUE(test::child<QToolButton>(*inspector->detail(), "refreshButton")->isEnabled());
}

TEST_F(InspectorViewTests, AnAlertRowPresentsItsAlert) {
    AppModel& model = start({buffalo});
    WeatherAlert warning =
        test::activeAlert("warning", "Lake Effect Snow Warning", harness.clock.now() + 3600);
    answerLoads({warning});
    harness.queue->drain();
    waitForLoads(model);
    auto* row = inspector->detail()->findChild<QAbstractButton*>("alertRow");
    ASSERT_NE(row, nullptr);
    row->click();
    // An assertion rather than an expectation, because the next line dereferences the optional.
    ASSERT_TRUE(model.presentedAlert().has_value());
    EXPECT_EQ(model.presentedAlert()->id, "warning");
}

} // namespace
} // namespace velmora
