/*
 * Checks the regional side of the model: alerts for the surrounding states with their zone
 * outlines and ranking, storm reports of the selected place's office, and the batch load of the
 * regional places. Calls are held open by the harness and answered one at a time, which lets a
 * test look at the model between two answers. Many tests depend on that order: they wait until a
 * request has been made, answer it, then wait until the model has applied the answer. Others
 * change the mode, the office or the model's existence while answers are outstanding, to show
 * which late results still count.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"
#include "ZodezudArir/Models/RegionalPlace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::callsStayAt;
using test::settleUntil;
using test::waitUntilAnswered;
using ::testing::UnorderedElementsAre;

using test::buffalo;
using test::rochester;
const Coordinate erie{42.1292, -80.0851};

// The number is appended without padding, so zone(1) ends in NYZ01 and zone(10) in NYZ010. The
// tests need these strings just to differ, as they are the arguments of outline requests and the
// keys of the outline map.
std::string zone(int number) {
    return "https://api.weather.gov/zones/forecast/NYZ0" + std::to_string(number);
}

// An alert in force, without a polygon of its own.
WeatherAlert alertNaming(const std::string& id, std::vector<std::string> zones) {
    // With neither an end nor an expiry set the alert counts as in force, and with no geometry its
    // outline has to come from its zones. Tests that need an ended or lower-ranked alert change
    // single fields afterwards.
    WeatherAlert alert;
    alert.id = id;
    alert.event = "Lake Effect Snow Warning";
    alert.status = "Actual";
    alert.messageType = "Alert";
    alert.severity = "Severe";
    alert.affectedZones = std::move(zones);
    return alert;
}

// Spans 0.4 degrees each way, little enough that the square around Buffalo leaves Rochester out
// and the other way round. The ring lists four corners and does not repeat the first.
GeoShape squareAround(Coordinate center) {
    const double lat = center.latitude;
    const double lon = center.longitude;
    GeoPolygon polygon;
    polygon.rings = {{{lat - 0.2, lon - 0.2},
                      {lat - 0.2, lon + 0.2},
                      {lat + 0.2, lon + 0.2},
                      {lat + 0.2, lon - 0.2}}};
    return GeoShape{{polygon}};
}

Fetched<std::vector<WeatherAlert>> alertList(std::vector<WeatherAlert> alerts) {
    return test::fetched(std::move(alerts));
}

// A model whose first refresh pass has run; everything it asked for waits for an answer.
class AppModelRegionalTest : public ::testing::Test {
protected:
    // Answers the regional alert request that waits (the first pass's, or a refresh's) and
    // waits until the model has applied it.
    void answerRegionalAlerts(AppModel& model, Fetched<std::vector<WeatherAlert>> result) {
        // The counter rises with each answer, so the wait is for a request not yet answered
        // through this helper. A test that answers one directly leaves the counter behind. A
        // failed assertion here ends the helper and not the test that called it.
        ASSERT_TRUE(areaAlerts().waitForCalls(++regionalRequests));
        areaAlerts().succeedNext(std::move(result));
        ASSERT_TRUE(settleUntil(harness, [&] { return !model.regionalAlerts().isLoading; }));
    }

    test::ControlledCall<Fetched<std::vector<WeatherAlert>>, std::vector<std::string>>&
    areaAlerts() {
        return harness.live.alerts->areaAlerts;
    }
    test::ControlledCall<std::optional<GeoShape>, std::string>& zoneShapes() {
        return harness.live.alerts->zoneShapes;
    }

    test::AppModelHarness harness;
    // Requests answered through answerRegionalAlerts so far, and not the number the model has
    // made.
    std::size_t regionalRequests = 0;
};

// The regional request covers LE, LO and NY, plus the state of each saved place whose point is
// loaded. A point without a state adds nothing.
TEST(AppModelRegionalAreas, TheStatesOfLoadedPointsJoinTheFixedAreas) {
    struct Case {
        const char* name;
        std::vector<std::pair<Coordinate, std::optional<std::string>>> places;
        std::vector<std::string> areas;
    };
    // The areas come sorted and without duplicates: the Buffalo place adds no second NY. The
    // lower-case "pa" is not changed to capitals and sorts behind the capital letters.
    const Case cases[] = {
        {"no saved place", {}, {"LE", "LO", "NY"}},
        {"places in Pennsylvania and New York",
         {{erie, "PA"}, {buffalo, "NY"}},
         {"LE", "LO", "NY", "PA"}},
        {"a point without state", {{buffalo, std::nullopt}}, {"LE", "LO", "NY"}},
        {"a state is taken as given", {{erie, "pa"}}, {"LE", "LO", "NY", "pa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::AppModelHarness harness;
        std::vector<SavedLocation> places;
        // Keyed by latitude, so the places within one case need different latitudes.
        std::map<double, std::optional<std::string>> stateAt;
        for (const auto& [coordinate, state] : c.places) {
            places.push_back(test::savedPlace("Place", coordinate));
            stateAt[coordinate.latitude] = state;
        }
        harness.saveLocations(places);
        auto& model = harness.startModel();
        harness.settle();
        // The first pass asked before any point was loaded.
        ASSERT_TRUE(harness.live.alerts->areaAlerts.waitForCalls(1));
        harness.live.forecasts->points.answerAll([stateAt](const Coordinate& coordinate) {
            auto point = test::pointOf("BUF");
            point.state = stateAt.at(coordinate.latitude);
            return test::fetched(point);
        });
        // The areas depend on loaded points, so every place must have its point before they are
        // read. With no saved place the condition holds at once.
        ASSERT_TRUE(settleUntil(harness, [&] {
            return std::all_of(places.begin(), places.end(), [&](const SavedLocation& place) {
                return model.weather(place.id).point.fetched.has_value();
            });
        }));

        EXPECT_EQ(model.regionalAreas(), c.areas);
        model.refreshRegionalAlerts();
        ASSERT_TRUE(harness.live.alerts->areaAlerts.waitForCalls(2));
        // Index 1 is the second request; the first went out before the points were known and could
        // not name their states.
        EXPECT_EQ(harness.live.alerts->areaAlerts.arguments()[1], c.areas);
    }
}

// A failure replaces neither the alerts nor the outlines. The refresh still asks again for
// outlines that the kept alerts lack.
TEST_F(AppModelRegionalTest, AFailedRequestKeepsTheListAndStillCompletesItsOutlines) {
    auto& model = harness.startSettled();
    const auto alert = alertNaming("a", {zone(1)});
    // Queued before the alerts are answered, because their arrival is what starts the outline
    // request.
    zoneShapes().failNext(WeatherError::http(500));
    answerRegionalAlerts(model, alertList({alert}));
    ASSERT_TRUE(zoneShapes().waitForCalls(1));
    ASSERT_TRUE(waitUntilAnswered(harness, zoneShapes()));
    harness.settle();
    EXPECT_EQ(model.regionalAlerts().fetched->value, std::vector{alert});
    EXPECT_TRUE(model.zoneShapes().empty());

    model.refreshRegionalAlerts();
    EXPECT_TRUE(model.regionalAlerts().isLoading);
    ASSERT_TRUE(areaAlerts().waitForCalls(2));
    // This answer is in place before the alert request fails, so the repeated outline request is
    // served as soon as it is made.
    zoneShapes().succeedNext(squareAround(buffalo));
    areaAlerts().failNext(WeatherError::http(503));
    ASSERT_TRUE(settleUntil(harness, [&] { return !model.zoneShapes().empty(); }));

    EXPECT_FALSE(model.regionalAlerts().isLoading);
    EXPECT_EQ(model.regionalAlerts().error, WeatherError::http(503));
    EXPECT_EQ(model.regionalAlerts().fetched->value, std::vector{alert});
    // The zone whose fetch failed was asked for again.
    EXPECT_EQ(zoneShapes().arguments(), (std::vector{zone(1), zone(1)}));
    EXPECT_EQ(model.zoneShapes().at(zone(1)), squareAround(buffalo));
}

// The pages read the regional ranking from the model, in place: most important first, ended
// alerts left out, pointing into the held list; none before a list is held.
TEST_F(AppModelRegionalTest, RankedRegionalAlertsPointIntoTheHeldList) {
    auto& model = harness.startSettled();
    const Date now = harness.clock.now();
    EXPECT_TRUE(model.rankedRegionalAlerts(now).empty());

    WeatherAlert advisory = alertNaming("advisory", {});
    advisory.event = "Wind Advisory";
    WeatherAlert ended = alertNaming("ended", {});
    // One minute past its end, the alert stays in the held list but is left out of the ranking.
    ended.ends = now - 60;
    answerRegionalAlerts(model, alertList({advisory, ended, alertNaming("warning", {})}));

    const auto ranked = model.rankedRegionalAlerts(now);
    // This has to be a reference: the checks below compare addresses, and a copied list would have
    // others. The warning is at index 2 and the advisory at 0, so the ranking reverses their
    // order.
    const auto& held = model.regionalAlerts().fetched->value;
    ASSERT_EQ(ranked.size(), 2u);
    EXPECT_EQ(ranked[0], &held[2]);
    EXPECT_EQ(ranked[1], &held[0]);
}

// An outline is requested once for each zone that is not held, however many alerts name it, with
// at most four requests open. Zones 3 and 5 are each named by two alerts here.
TEST_F(AppModelRegionalTest, OnlyMissingOutlinesOfAlertsInForceAreFetchedFourAtATime) {
    auto& model = harness.startSettled();
    zoneShapes().succeedNext(squareAround(buffalo));
    zoneShapes().succeedNext(squareAround(buffalo));
    answerRegionalAlerts(model, alertList({alertNaming("cached", {zone(1), zone(2)})}));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.zoneShapes().size() == 2; }));

    // Seven alerts in force without polygons name nine zones, two of them cached; an alert no
    // longer in force and one with an empty polygon ask for nothing.
    std::vector<WeatherAlert> alerts = {
        alertNaming("1", {zone(1), zone(3)}), alertNaming("2", {zone(2), zone(4)}),
        alertNaming("3", {zone(5)}),          alertNaming("4", {zone(6), zone(5)}),
        alertNaming("5", {zone(7)}),          alertNaming("6", {zone(8)}),
        alertNaming("7", {zone(9), zone(3)}),
    };
    auto expired = alertNaming("expired", {zone(10)});
    expired.expires = harness.clock.now() - 60;
    auto emptyPolygon = alertNaming("empty polygon", {zone(11)});
    // A geometry without polygons still counts as present when outlines are collected, so zone 11
    // is not requested.
    emptyPolygon.geometry = GeoShape{};
    alerts.push_back(expired);
    alerts.push_back(emptyPolygon);
    model.refreshRegionalAlerts();
    answerRegionalAlerts(model, alertList(alerts));

    // Two calls served the cached zones, and four of the seven missing ones start at once.
    std::size_t calls = 2 + 4;
    ASSERT_TRUE(callsStayAt(harness, zoneShapes(), calls));
    // Each answer frees one place for the next zone, so the calls go from 6 to 9 in three rounds
    // while four stay open.
    while (calls < 2 + 7) {
        EXPECT_EQ(zoneShapes().waitingCount(), 4u);
        zoneShapes().succeedNext(squareAround(rochester));
        ASSERT_TRUE(callsStayAt(harness, zoneShapes(), ++calls));
    }
    // No further zone is left to start, so the last four are answered together, each with no
    // outline.
    for (int left = 4; left > 0; --left) {
        zoneShapes().succeedNext(std::nullopt);
    }
    ASSERT_TRUE(waitUntilAnswered(harness, zoneShapes()));
    harness.settle();

    const auto arguments = zoneShapes().arguments();
    // Compared as a set because the order of the requests is not what matters. Nine calls in all
    // and seven different zones after the first two also rule out a repeat.
    EXPECT_EQ(std::set(arguments.begin() + 2, arguments.end()),
              (std::set{zone(3), zone(4), zone(5), zone(6), zone(7), zone(8), zone(9)}));
    // Three outlines came back; the last four fetches found none.
    EXPECT_EQ(model.zoneShapes().size(), 2u + 3u);
}

// An alert's shape is its own polygon if it has one, and otherwise what the cached zones give.
// Saved places are affected when they lie inside that shape; without a shape, a place is affected
// when its own alert list holds the alert.
TEST_F(AppModelRegionalTest, ShapeAndAffectedPlacesUseOwnPolygonsThenCachedZones) {
    const auto inBuffalo = test::savedPlace("Buffalo", buffalo);
    const auto inRochester = test::savedPlace("Rochester", rochester);
    const auto uncached = alertNaming("uncached", {zone(9)});
    // This comes first, as the more particular answers below have to replace the general ones.
    harness.live.answerEverything();
    harness.live.alerts->pointAlerts.answerAll([uncached](const Coordinate& at) {
        return alertList(at == rochester ? std::vector{uncached} : std::vector<WeatherAlert>());
    });
    // An empty function takes the standing answer away again, so the regional request waits for
    // answerRegionalAlerts.
    areaAlerts().answerAll({});
    zoneShapes().answerAll([](const std::string& address) {
        // Only zone 1 has an outline. Zone 2 is asked for as well but gives none, so an alert
        // naming both gets the Buffalo square alone.
        return address == zone(1) ? std::optional(squareAround(buffalo)) : std::nullopt;
    });
    auto& model = harness.startSettled({inBuffalo, inRochester});
    ASSERT_TRUE(settleUntil(harness, [&] {
        return model.weather(inRochester.id).alerts.fetched.has_value() &&
               model.weather(inBuffalo.id).alerts.fetched.has_value();
    }));
    // Fills the outline cache that the cases below read; zone 9 appears in no regional alert and
    // stays uncached.
    answerRegionalAlerts(model, alertList({alertNaming("zones", {zone(1), zone(2)})}));
    ASSERT_TRUE(settleUntil(harness, [&] { return !model.zoneShapes().empty(); }));

    // Its zone lies around Buffalo and its polygon around Rochester, so the result shows which of
    // the two was used.
    auto own = alertNaming("own", {zone(1)});
    own.geometry = squareAround(rochester);
    // The zone without an outline is named first, so the search has to go on past it to zone 1.
    auto empty = alertNaming("empty", {zone(2), zone(1)});
    empty.geometry = GeoShape{};
    struct Case {
        const char* name;
        WeatherAlert alert;
        std::optional<GeoShape> shape;
        std::vector<SavedLocation> affected;
    };
    const Case cases[] = {
        {"cached zones",
         alertNaming("zones", {zone(1), zone(2)}),
         squareAround(buffalo),
         {inBuffalo}},
        {"own polygon", own, squareAround(rochester), {inRochester}},
        {"empty polygon falls back on cached zones", empty, squareAround(buffalo), {inBuffalo}},
        {"only uncached zones: the place whose own list holds it",
         uncached,
         std::nullopt,
         {inRochester}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(model.shape(c.alert), c.shape);
        EXPECT_EQ(model.locationsAffected(c.alert), c.affected);
    }
}

// The outline was requested in live mode and arrives after the switch to sample mode. It must not
// show up among the outlines of the new mode.
TEST_F(AppModelRegionalTest, LateOutlinesOfTheOtherModeAreDropped) {
    auto& model = harness.startSettled();
    answerRegionalAlerts(model, alertList({alertNaming("a", {zone(1)})}));
    ASSERT_TRUE(zoneShapes().waitForCalls(1));

    model.setSampleMode(true);
    zoneShapes().succeedNext(squareAround(buffalo));
    ASSERT_TRUE(waitUntilAnswered(harness, zoneShapes()));
    harness.settle();

    EXPECT_TRUE(model.zoneShapes().empty());
}

// The office is that of the selected place's loaded point; with no selection, or before the point
// is in, it is BUF.
TEST_F(AppModelRegionalTest, StormReportsComeFromTheSelectedPlacesOffice) {
    const auto place = test::savedPlace("Albany", {42.6526, -73.7562});
    auto& model = harness.startSettled({place});
    auto& reports = harness.live.stormReports->reports;
    ASSERT_TRUE(reports.waitForCalls(1));
    // The first pass ran before the place's point was loaded.
    EXPECT_EQ(reports.arguments()[0].office, "BUF");
    EXPECT_EQ(model.stormReportOffice(), "BUF");

    harness.live.forecasts->points.succeedAll(test::fetched(test::pointOf("ALY")));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.stormReportOffice() == "ALY"; }));
    // A new office's reports are asked for at once, each time the office changes.
    model.setSelectedLocationID(std::nullopt);
    EXPECT_EQ(model.stormReportOffice(), "BUF");
    model.setSelectedLocationID(place.id);
    // The four calls are BUF from the first pass, ALY once the point loads, BUF when the selection
    // is cleared and ALY when it returns.
    ASSERT_TRUE(reports.waitForCalls(4));
    EXPECT_EQ(reports.arguments()[1].office, "ALY");
    EXPECT_EQ(reports.arguments()[2].office, "BUF");
    EXPECT_EQ(reports.arguments()[3].office, "ALY");

    // Moving the clock shows that the start of the period is taken at the time of the request. The
    // period is 172800 seconds, which is 48 hours.
    harness.clock.advance(100);
    model.refreshStormReports();
    ASSERT_TRUE(reports.waitForCalls(5));
    EXPECT_EQ(reports.arguments()[4].office, "ALY");
    EXPECT_EQ(reports.arguments()[4].since, harness.clock.now() - 172800);
}

// Erie PA is served by the Cleveland office; BUF's list never stands while CLE is the office.
TEST_F(AppModelRegionalTest, ANewOfficesReportsAreAskedForAtOnceAndNoOtherOfficesListStands) {
    const auto place = test::savedPlace("Erie", erie);
    auto& model = harness.startSettled({place});
    auto& reports = harness.live.stormReports->reports;
    ASSERT_TRUE(reports.waitForCalls(1));
    ASSERT_EQ(reports.arguments()[0].office, "BUF");
    StormReport buffaloReport;
    buffaloReport.event = "Snow";
    buffaloReport.office = "BUF";
    // BUF's list has to be held before the office changes, or its disappearance later could not be
    // observed.
    reports.succeedNext(test::fetched(std::vector{buffaloReport}));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.stormReports().fetched.has_value(); }));

    harness.live.forecasts->points.succeedAll(test::fetched(test::pointOf("CLE")));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.stormReportOffice() == "CLE"; }));
    ASSERT_TRUE(reports.waitForCalls(2));
    EXPECT_EQ(reports.arguments()[1].office, "CLE");
    harness.settle();
    EXPECT_EQ(model.stormReportOffice(), "CLE");
    // The change of office empties the held list at once instead of leaving it up until the new
    // answer arrives.
    EXPECT_FALSE(model.stormReports().fetched);
    EXPECT_TRUE(model.stormReports().isLoading);
    EXPECT_TRUE(callsStayAt(harness, reports, 2));

    // Back to BUF and on to CLE again: BUF's answer comes while CLE's request is the latest.
    model.setSelectedLocationID(std::nullopt);
    model.setSelectedLocationID(place.id);
    // The first call is answered already, so CLE, BUF and CLE are left waiting, in that order.
    ASSERT_TRUE(reports.waitForCalls(4));
    StormReport erieReport;
    erieReport.event = "Heavy Snow";
    erieReport.office = "CLE";
    reports.succeedNext(test::fetched(std::vector{erieReport}));    // the second call, CLE
    reports.succeedNext(test::fetched(std::vector{buffaloReport})); // the third, BUF
    ASSERT_TRUE(settleUntil(harness, [&] { return reports.waitingCount() == 1; }));
    harness.settle();
    // CLE's answer counts although a newer CLE request is open, since it belongs to the office in
    // force. BUF's answer came after it and must not have replaced it.
    ASSERT_TRUE(model.stormReports().fetched);
    EXPECT_EQ(model.stormReports().fetched->value, std::vector{erieReport});

    // Answers the fourth call. Its empty list is a valid result and replaces the report, where a
    // failure would have kept it.
    reports.succeedNext(test::fetched(std::vector<StormReport>{}));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.stormReports().fetched->value.empty(); }));
    EXPECT_FALSE(model.stormReports().isLoading);
}

// The error is set beside the old list, so the reports stay readable after a failed refresh.
TEST_F(AppModelRegionalTest, AFailedStormReportLoadKeepsTheReportsShown) {
    auto& model = harness.startSettled();
    auto& reports = harness.live.stormReports->reports;
    StormReport report;
    report.event = "Snow";
    reports.succeedNext(test::fetched(std::vector{report}));
    ASSERT_TRUE(settleUntil(harness, [&] { return model.stormReports().fetched.has_value(); }));

    model.refreshStormReports();
    EXPECT_TRUE(model.stormReports().isLoading);
    reports.failNext(WeatherError::timedOut());
    ASSERT_TRUE(settleUntil(harness, [&] { return !model.stormReports().isLoading; }));

    EXPECT_EQ(model.stormReports().error, WeatherError::timedOut());
    EXPECT_EQ(model.stormReports().fetched->value, std::vector{report});
}

// A place occupies one of four slots until its point, observation, grid and alerts have all come
// in, and the next place starts only when a slot is free.
TEST_F(AppModelRegionalTest, AtMostFourRegionalPlacesLoadAtOnceEachPointFirst) {
    auto& model = harness.startSettled();
    const auto& places = RegionalPlace::westernNewYork();
    ASSERT_EQ(places.size(), 20u);
    auto& forecasts = *harness.live.forecasts;
    auto& pointAlerts = harness.live.alerts->pointAlerts;

    model.refreshRegional();
    // All twenty entries exist and are marked as loading from the start, although just four places
    // have sent a request.
    ASSERT_EQ(model.regional().size(), 20u);
    for (const auto& [name, weather] : model.regional()) {
        EXPECT_TRUE(weather.isLoading) << name;
    }
    ASSERT_TRUE(callsStayAt(harness, forecasts.points, 4));
    // The first four places are fixed, but the order in which their requests arrive is left open.
    EXPECT_THAT(forecasts.points.arguments(),
                UnorderedElementsAre(places[0].coordinate, places[1].coordinate,
                                     places[2].coordinate, places[3].coordinate));
    // A second call while the run is under way starts nothing.
    model.refreshRegional();
    ASSERT_TRUE(callsStayAt(harness, forecasts.points, 4));

    // With its point in, each place asks for its observation, grid and alerts at once; no fifth
    // place starts while the four are busy.
    for (int place = 0; place < 4; ++place) {
        forecasts.points.succeedNext(test::fetched(test::pointOf("BUF")));
    }
    ASSERT_TRUE(callsStayAt(harness, forecasts.observations, 4));
    ASSERT_TRUE(callsStayAt(harness, forecasts.grids, 4));
    ASSERT_TRUE(callsStayAt(harness, pointAlerts, 4));
    // Observations and grids are answered for all four while the alerts still wait, so none of the
    // places is finished and the number of lookups has to stay at four.
    for (int place = 0; place < 4; ++place) {
        forecasts.observations.succeedNext(test::fetched(StationObservation{}));
        forecasts.grids.succeedNext(test::fetched(GridForecast{}));
    }
    ASSERT_TRUE(callsStayAt(harness, forecasts.points, 4));
    // The place whose alerts arrive is done, and only then does the fifth start.
    pointAlerts.succeedNext(alertList({}));
    ASSERT_TRUE(callsStayAt(harness, forecasts.points, 5));
    EXPECT_EQ(forecasts.points.arguments()[4], places[4].coordinate);

    // Half a minute passes before the rest is answered, so the recorded time has to be that of the
    // end of the run and not of its start.
    harness.clock.advance(30);
    harness.live.answerEverything();
    ASSERT_TRUE(settleUntil(harness, [&] { return model.regionalUpdatedAt().has_value(); }));
    // One lookup for each place: the refused second call has added none.
    EXPECT_EQ(forecasts.points.callCount(), 20u);
    for (const auto& [name, weather] : model.regional()) {
        EXPECT_FALSE(weather.isLoading) << name;
        EXPECT_TRUE(weather.observation.has_value()) << name;
    }
    EXPECT_EQ(model.regionalUpdatedAt(), harness.clock.now());

    // The run has ended, so the next call starts a new one.
    model.refreshRegional();
    EXPECT_TRUE(forecasts.points.waitForCalls(21));
}

// Quitting while the regional places and alerts load: the answers that come in afterwards touch
// nothing of the model and start no further request.
TEST_F(AppModelRegionalTest, ARegionalLoadAnsweredAfterTheModelIsGoneTouchesNothing) {
    auto& model = harness.startSettled();
    auto& points = harness.live.forecasts->points;
    // Cancelled calls would otherwise end by themselves; this way real answers still arrive after
    // the model is gone.
    points.setIgnoresCancellation(true);
    areaAlerts().setIgnoresCancellation(true);
    model.refreshRegional();
    ASSERT_TRUE(points.waitForCalls(4));
    ASSERT_TRUE(areaAlerts().waitForCalls(1));

    // The reference `model` is dangling from here on, so the remaining checks go through the
    // harness alone.
    harness.destroyModel();
    for (int place = 0; place < 4; ++place) {
        points.succeedNext(test::fetched(test::pointOf("BUF")));
    }
    // The alert names a zone without an outline, so a model still at work would go on to request
    // one.
    areaAlerts().succeedNext(alertList({alertNaming("a", {zone(1)})}));
    ASSERT_TRUE(harness.settle());
    EXPECT_EQ(points.waitingCount(), 0u);
    EXPECT_EQ(points.callCount(), 4u);
    EXPECT_EQ(harness.live.forecasts->observations.callCount(), 0u);
    EXPECT_EQ(zoneShapes().callCount(), 0u);
}

// A finished place overwrites its whole entry, so values of the run before do not linger beside a
// new error or a missing part.
TEST_F(AppModelRegionalTest, EachRegionalResultReplacesItsEntryWhole) {
    auto& model = harness.startSettled();
    const auto& places = RegionalPlace::westernNewYork();
    auto& forecasts = *harness.live.forecasts;
    auto ended = alertNaming("ended", {});
    ended.expires = harness.clock.now() - 1;
    auto advisory = alertNaming("advisory", {});
    advisory.event = "Winter Weather Advisory";
    advisory.severity = "Moderate";
    const auto warning = alertNaming("warning", {});
    harness.live.answerEverything();
    // Set after the general answers so that it takes their place for the alerts. The ended alert
    // is given first and the advisory before the warning, so both filtering and sorting have to
    // act.
    harness.live.alerts->pointAlerts.succeedAll(alertList({ended, advisory, warning}));
    model.refreshRegional();
    ASSERT_TRUE(settleUntil(harness, [&] { return model.regionalUpdatedAt().has_value(); }));
    ASSERT_TRUE(model.regional().at(places[1].name).observation.has_value());

    // Old values stay while the next run loads.
    forecasts.points.answerAll({});
    model.refreshRegional();
    EXPECT_TRUE(model.regional().at(places[1].name).isLoading);
    EXPECT_TRUE(model.regional().at(places[1].name).observation.has_value());

    const Coordinate noPointAt = places[0].coordinate;
    forecasts.observations.answerAll(
        [](const PointInfo&) -> Fetched<StationObservation> { throw WeatherError::offline(); });
    // The first run ended at the old time, so the wait below can be satisfied only by the end of
    // the second.
    harness.clock.advance(60);
    // Set last, because it releases the waiting run, and the failing observations have to be in
    // place by then.
    forecasts.points.answerAll([noPointAt](const Coordinate& at) {
        if (at == noPointAt) {
            throw WeatherError::outsideCoverage();
        }
        return test::fetched(test::pointOf("BUF"));
    });
    ASSERT_TRUE(
        settleUntil(harness, [&] { return model.regionalUpdatedAt() == harness.clock.now(); }));

    const auto& noPoint = model.regional().at(places[0].name);
    EXPECT_EQ(noPoint.error, WeatherError::outsideCoverage());
    // The first run had filled this entry; without a point nothing is loaded for it, and the old
    // values give way to the error.
    EXPECT_FALSE(noPoint.observation || noPoint.grid || noPoint.isLoading);
    EXPECT_TRUE(noPoint.alerts.empty());
    const auto& noObservation = model.regional().at(places[1].name);
    // A failed observation leaves its field empty and is not reported as the place's error, as the
    // grid and the alerts still arrived.
    EXPECT_FALSE(noObservation.observation || noObservation.error || noObservation.isLoading);
    EXPECT_TRUE(noObservation.grid.has_value());
    // Only those in force, most important first.
    EXPECT_EQ(noObservation.alerts, (std::vector{warning, advisory}));
}

// After the switch the old run may finish its open calls, but it stores no entries and starts no
// further place.
TEST_F(AppModelRegionalTest, SwitchingModesStopsTheRunningRegionalLoad) {
    auto& model = harness.startSettled();
    auto& points = harness.live.forecasts->points;
    // Points already on their way when the run is cancelled.
    points.setIgnoresCancellation(true);
    model.refreshRegional();
    ASSERT_TRUE(callsStayAt(harness, points, 4));

    model.setSampleMode(true);
    EXPECT_TRUE(model.regional().empty());
    // The cancelled run holds its handle until it ends.
    model.refreshRegional();
    EXPECT_TRUE(model.regional().empty());

    harness.clock.advance(10);
    harness.live.answerEverything();
    // The update time is set when the cancelled run ends as well, which gives the test a sign to
    // wait for.
    ASSERT_TRUE(settleUntil(harness, [&] { return model.regionalUpdatedAt().has_value(); }));
    EXPECT_TRUE(model.regional().empty());
    // Still the four lookups from before the switch: neither the answers nor the second call led
    // to a fifth.
    EXPECT_EQ(points.callCount(), 4u);
    EXPECT_EQ(model.regionalUpdatedAt(), harness.clock.now());

    model.refreshRegional();
    EXPECT_EQ(model.regional().size(), 20u);
    // The new run asks the sample services, and again starts with four places.
    EXPECT_TRUE(harness.sample.forecasts->points.waitForCalls(4));
}

} // namespace
} // namespace velmora
