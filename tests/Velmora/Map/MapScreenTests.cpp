/*
 * Checks how the map page turns the application model into what the map draws, and how clicks,
 * keys and viewport changes go back to the model. Fake services answer from a shared table keyed
 * by place; a test fills it, starts the model and waits until the loads are done. Some tests call
 * the static functions that compute inputs, pins, areas and texts, others read what the live page
 * handed to its map, and several require the two to agree. Revision counters on the layers show
 * what was redrawn. Alerts that end are noticed at the next update, such as a radar step, after
 * the clock has moved.
 */
#include "Velmora/App/RadarController.h"
#include "Velmora/Map/LayersPanel.h"
#include "Velmora/Map/MapAlertCard.h"
#include "Velmora/Map/MapScreen.h"
#include "Velmora/Map/RadarBar.h"
#include "Velmora/Map/WeatherMapLayers.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/KeyInput.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Models/HazardStyle.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::activate;
using test::activeAlert;
using test::pressKey;
using test::squareAround;
using test::testNow;
using Pin = WeatherMapView::LocationPin;

const Coordinate hamburg{42.7159, -78.8295};

// An alert that can be drawn at once, since it brings its own geometry and needs no zone lookup.
WeatherAlert outlined(const std::string& id, const std::string& event) {
    WeatherAlert alert = activeAlert(id, event);
    alert.geometry = squareAround(test::buffalo);
    return alert;
}

StationObservation observed(std::optional<double> celsius, std::optional<std::string> text) {
    StationObservation observation;
    observation.stationID = "KBUF";
    observation.timestamp = testNow - 600;
    observation.temperatureC = celsius;
    observation.textDescription = std::move(text);
    return observation;
}

StormReport report(std::optional<double> magnitude, std::optional<std::string> unit,
                   std::string event, std::optional<std::string> source = "Trained Spotter") {
    StormReport made;
    made.time = testNow - 1800;
    made.event = std::move(event);
    made.location = "Hamburg";
    made.coordinate = hamburg;
    made.magnitude = magnitude;
    made.magnitudeUnit = std::move(unit);
    made.source = std::move(source);
    made.office = "BUF";
    return made;
}

// A small valid PNG encoded in memory, so that the radar images the fakes deliver can really be
// decoded.
std::vector<std::uint8_t> png() {
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {data.begin(), data.end()};
}

// A place's key in the answers: its latitude in ten-thousandths, which its point carries as
// its grid x.
long keyOf(const Coordinate& coordinate) {
    // Rounded and not cut, because the product can land just below the whole number: 42.7159 has
    // to give 427159 each time. Longitude is not part of the key, so places in one test need
    // different latitudes.
    return std::lround(coordinate.latitude * 10000);
}

// What each place's loads and the regional loads answer, by the place's key; read by the
// fakes' worker threads, set by the test before the loads it starts.
struct Answers {
    std::mutex mutex;
    // A place that is absent or holds nullopt gets a 404 instead of an observation.
    std::map<long, std::optional<StationObservation>> observations;
    std::map<long, std::vector<WeatherAlert>> placeAlerts;
    std::vector<WeatherAlert> regional;
    std::vector<StormReport> reports;
    // Outlines by zone address. A zone that is not listed has no shape, which leaves its alert
    // undrawn.
    std::map<std::string, GeoShape> zones;
};

// Fixture that owns the harness, the answers and a page built on demand.
class Page : public testing::Test {
protected:
    Page() {
        harness.clock.set(testNow);
        auto& live = harness.live;
        live.answerEverything();
        // The observation service is handed only the point, not the coordinate. Storing the key as
        // the grid x lets its fake tell which place is asked about.
        live.forecasts->points.answerAll([](const Coordinate& at) {
            PointInfo point = test::pointOf("BUF");
            point.gridX = keyOf(at);
            return test::fetched(point, testNow);
        });
        live.forecasts->observations.answerAll([this](const PointInfo& point) {
            std::lock_guard lock(answers.mutex);
            // operator[] adds an empty entry for an unknown place, so this lookup writes to the
            // map and needs the lock like any other write.
            const auto& found = answers.observations[point.gridX];
            if (!found) {
                throw WeatherError::http(404);
            }
            return test::fetched(*found, testNow);
        });
        live.alerts->pointAlerts.answerAll([this](const Coordinate& at) {
            std::lock_guard lock(answers.mutex);
            return test::fetched(answers.placeAlerts[keyOf(at)], testNow);
        });
        live.alerts->areaAlerts.answerAll([this](const auto&) {
            std::lock_guard lock(answers.mutex);
            return test::fetched(answers.regional, testNow);
        });
        live.alerts->zoneShapes.answerAll([this](const std::string& zone) {
            std::lock_guard lock(answers.mutex);
            const auto found = answers.zones.find(zone);
            return found != answers.zones.end() ? std::optional(found->second) : std::nullopt;
        });
        live.stormReports->reports.answerAll([this](const auto&) {
            std::lock_guard lock(answers.mutex);
            return test::fetched(answers.reports, testNow);
        });
        // Two frames, so that a radar step has somewhere to go: index 0 is the older and index 1
        // the newer.
        RadarTimeline timeline;
        timeline.available = {testNow - 600, testNow - 300};
        timeline.frames = timeline.available;
        live.radar->timelines.succeedAll(test::fetched(timeline, testNow));
        live.radar->images.succeedAll(png());
    }

    // Answers for the first loads have to be in place before this call, since it returns only when
    // those loads have ended.
    AppModel& start(std::vector<SavedLocation> places) {
        AppModel& model = harness.startSettled(std::move(places));
        EXPECT_TRUE(test::settleUntil(harness, [this] { return idle(); }));
        return model;
    }

    // Goes over the saved places as well as the regional data and the radar timeline. Zone
    // outlines are not covered, so tests that need them settle once more.
    bool idle() {
        const AppModel& model = harness.model();
        for (const SavedLocation& place : model.locations()) {
            const LocationWeather weather = model.weather(place.id);
            if (weather.observation.isLoading || weather.alerts.isLoading ||
                weather.point.isLoading) {
                return false;
            }
        }
        return !model.regionalAlerts().isLoading && !model.stormReports().isLoading &&
               !model.radar()->timeline().isLoading;
    }

    void reloadRegional() {
        harness.model().refreshRegionalAlerts();
        ASSERT_TRUE(test::settleUntil(harness, [this] { return idle(); }));
        // Zone outlines are looked up for the alerts that have just arrived and idle() does not
        // see them, so this lets them finish too.
        harness.settle();
    }

    // The radar shows frames for a region, as after the map reported its first viewport.
    void showRadar() {
        AppModel& model = harness.model();
        model.radar()->setViewport({0, 0, 10, 10, MercatorBox(0, 0, 10, 10), 100, 100});
        // The queue's time stands still unless moved, and the radar does not ask for images
        // straight after a viewport change. Without this step the wait below would have nothing to
        // wait for.
        harness.queue->advance(0.35);
        ASSERT_TRUE(test::settleUntil(harness, [&] {
            return model.radar()->displayedViewport() && !model.radar()->loading();
        }));
    }

    // Built at the first call, after the model has been started, and then kept, so later checks
    // see how a living page follows the model. The tile loader is null, as no test here looks at
    // tiles.
    MapScreen& page() {
        if (!page_) {
            page_ = std::make_unique<MapScreen>(harness.model(),
                                                new WeatherMapView(std::shared_ptr<TileLoader>()),
                                                harness.clock.function(), true);
            page_->resize(1000, 700);
        }
        return *page_;
    }

    test::AppModelHarness harness;
    Answers answers;
    // Declared last and so destroyed first, while the model it shows still exists.
    std::unique_ptr<MapScreen> page_;
};

TEST_F(Page, EveryLayerSwitchEmptiesOnlyItsOwnInputs) {
    answers.observations[keyOf(test::buffalo)] = observed(-3, "Light Snow");
    answers.regional = {outlined("warning", "Lake Effect Snow Warning")};
    answers.reports = {report(8, "Inch", "Heavy Snow")};
    AppModel& model = start({test::savedPlace("Buffalo", test::buffalo)});
    showRadar();
    model.setMapAlertSelection("warning");
    model.updateSettings([](AppSettings& settings) { settings.radarOpacity = 0.5; });

    // The four low bits stand for the four switches, so the loop covers their 16 combinations: 5
    // is binary 0101, with radar and reports on and alerts and places off.
    for (int switches = 0; switches < 16; ++switches) {
        const bool radar = (switches & 1) != 0;
        const bool alerts = (switches & 2) != 0;
        const bool reports = (switches & 4) != 0;
        const bool places = (switches & 8) != 0;
        SCOPED_TRACE(switches);
        model.updateSettings([&](AppSettings& settings) {
            settings.showRadar = radar;
            settings.showAlertAreas = alerts;
            settings.showStormReports = reports;
            settings.showLocationMarkers = places;
        });
        const auto inputs = MapScreen::mapInputs(model, testNow, false);
        EXPECT_EQ(inputs.pins.size(), places ? 1u : 0u);
        EXPECT_EQ(inputs.alertAreas.size(), alerts ? 1u : 0u);
        EXPECT_EQ(inputs.reports.size(), reports ? 1u : 0u);
        EXPECT_EQ(inputs.radarViewport.has_value(), radar);
        EXPECT_EQ(inputs.radarImage.has_value(), radar);
        // The rest does not depend on the switches.
        EXPECT_EQ(inputs.highlightedAlertID, std::optional<std::string>("warning"));
        EXPECT_EQ(inputs.selectedLocationID, model.selectedLocationID());
        EXPECT_EQ(inputs.radarOpacity, 0.5);
        // The page's map gets the same inputs, and the radar bar only with radar on.
        EXPECT_EQ(page().map()->inputs().pins, inputs.pins);
        EXPECT_EQ(page().map()->inputs().alertAreas, inputs.alertAreas);
        // The page itself is not shown, so the bar's visibility is asked relative to it.
        EXPECT_EQ(page().findChild<RadarBar*>()->isVisibleTo(&page()), radar);
    }
}

TEST_F(Page, CallbacksWriteTheModelAndTheRadar) {
    const SavedLocation buffalo = test::savedPlace("Buffalo", test::buffalo);
    AppModel& model = start({buffalo, test::savedPlace("Hamburg", hamburg)});
    const auto inputs = MapScreen::mapInputs(model, testNow, true);
    EXPECT_TRUE(inputs.reduceMotion);
    inputs.onSelectLocation(buffalo.id);
    EXPECT_EQ(model.selectedLocationID(), std::optional<Uuid>(buffalo.id));
    // No alert has this id. The callback stores the selection without checking it.
    inputs.onSelectAlert(std::string("x"));
    EXPECT_EQ(model.mapAlertSelection(), std::optional<std::string>("x"));
    inputs.onSelectAlert(std::nullopt);
    EXPECT_EQ(model.mapAlertSelection(), std::nullopt);

    model.setMapFocus(AppModel::MapFocus{test::buffalo, 0.9, Uuid::random()});
    // The page is created here, after the focus was set, so it has to pick up a focus that was
    // already waiting.
    EXPECT_EQ(page().map()->inputs().focus, model.mapFocus());

    // Counted first, so that the wait below needs a new image request and is not met by an earlier
    // one.
    const auto before = harness.live.radar->images.callCount();
    page().map()->inputs().onViewportChange({0, 0, 20, 20, MercatorBox(0, 0, 20, 20), 50, 50});
    harness.queue->advance(0.35);
    EXPECT_TRUE(harness.live.radar->images.waitForCalls(before + 1));
}

TEST_F(Page, PinsShowTemperatureAlertOrConditions) {
    // Five places with different latitudes, as the answers are keyed by latitude. The first gets
    // no observation at all.
    const Coordinate plain{42.1, -78.1}, cold{42.2, -78.2}, warned{42.3, -78.3},
        expired{42.4, -78.4}, blank{42.5, -78.5};
    // -3.6 °C is 25.52 °F and shows as 26°, or as -4° in metric units.
    answers.observations[keyOf(cold)] = observed(-3.6, "Snow");
    answers.observations[keyOf(warned)] = observed(std::nullopt, "Heavy Snow");
    answers.observations[keyOf(expired)] = observed(0.4, "Cloudy");
    answers.observations[keyOf(blank)] = observed(std::nullopt, std::nullopt);
    // The warning comes second in the list but outranks the advisory, and an alert's name takes
    // the place of the conditions.
    answers.placeAlerts[keyOf(warned)] = {activeAlert("a1", "Wind Advisory"),
                                          activeAlert("a2", "Lake Effect Snow Warning")};
    // Ended one second ago, so the pin falls back to its conditions. Its 0.4 °C is 32.72 °F, shown
    // as 33°.
    answers.placeAlerts[keyOf(expired)] = {activeAlert("old", "Winter Storm Warning", testNow - 1)};
    const std::vector<SavedLocation> places = {
        test::savedPlace("No observation", plain), test::savedPlace("Cold", cold),
        test::savedPlace("Warned", warned), test::savedPlace("Expired", expired),
        test::savedPlace("Blank", blank)};
    AppModel& model = start(places);

    const auto pins = MapScreen::pins(model, WeatherFormatter(UnitPreferences::us), testNow);
    ASSERT_EQ(pins.size(), 5u);
    // In the order of the saved places. A dash stands for a missing temperature, and the last
    // field says whether an alert is active.
    const std::vector<Pin> expected = {
        {places[0].id, plain, "No observation", "\u2013", std::nullopt, false},
        {places[1].id, cold, "Cold", "26°", "Snow", false},
        {places[2].id, warned, "Warned", "\u2013", "Lake Effect Snow Warning", true},
        {places[3].id, expired, "Expired", "33°", "Cloudy", false},
        {places[4].id, blank, "Blank", "\u2013", std::nullopt, false},
    };
    EXPECT_EQ(pins, expected);
    EXPECT_EQ(MapScreen::pins(model, WeatherFormatter(UnitPreferences::metric), testNow)[1].glyph,
              "-4°");
}

TEST_F(Page, AlertAreasInRankOrderOnlyOnceOutlined) {
    const std::string zone = "https://api.weather.gov/zones/forecast/NYZ010";
    // Has no geometry of its own, only a zone, so its outline depends on the zone lookup.
    WeatherAlert zoned = activeAlert("zoned", "Lake Effect Snow Warning");
    zoned.affectedZones = {zone};
    answers.regional = {outlined("advisory", "Winter Weather Advisory"), zoned,
                        outlined("gone", "Blizzard Warning")};
    // Outlined but over for a minute, so it has to stay out although a blizzard warning would rank
    // high.
    answers.regional[2].ends = testNow - 60;
    AppModel& model = start({});
    // Lets the zone lookup end without a shape, so that the single area below is a settled result
    // and not one still loading.
    harness.settle();

    auto areas = MapScreen::alertAreas(model, testNow);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].id, "advisory");
    EXPECT_EQ(areas[0].hazard, HazardStyle::forEvent("Winter Weather Advisory"));
    // The map holds only the outlined area: the zoned one is neither drawn nor found by a click.
    EXPECT_EQ(page().map()->inputs().alertAreas, areas);

    {
        // The model is running, so worker threads may read the zones while this is written.
        std::lock_guard lock(answers.mutex);
        answers.zones[zone] = squareAround(hamburg);
    }
    reloadRegional();
    areas = MapScreen::alertAreas(model, testNow);
    ASSERT_EQ(areas.size(), 2u);
    // Once outlined, the warning comes before the advisory. Areas follow rank, not the order in
    // which outlines arrived.
    EXPECT_EQ(areas[0].id, "zoned");
    EXPECT_EQ(*areas[0].shape, squareAround(hamburg));
    EXPECT_EQ(areas[1].id, "advisory");
    EXPECT_EQ(page().map()->inputs().alertAreas, areas);
}

// Each place load tells of several changes of that place's weather; the page redraws that
// place's pin alone, and only when what it shows changed.
TEST_F(Page, OnePlacesWeatherChangeRedrawsOnlyItsPin) {
    const Coordinate colden{42.6445, -78.6853};
    for (const Coordinate& at : {test::buffalo, hamburg, colden}) {
        answers.observations[keyOf(at)] = observed(-3, "Light Snow");
    }
    answers.regional = {outlined("warning", "Lake Effect Snow Warning")};
    const SavedLocation changing = test::savedPlace("Hamburg", hamburg);
    AppModel& model = start(
        {test::savedPlace("Buffalo", test::buffalo), changing, test::savedPlace("Colden", colden)});
    const auto& layers = page().map()->layers();
    // Taken after the page exists and its first drawing is counted, so the differences below
    // belong to the refresh alone.
    const auto before = layers.revisions();

    {
        std::lock_guard lock(answers.mutex);
        answers.observations[keyOf(hamburg)] = observed(4, "Rain");
    }
    model.refreshLocation(changing);
    ASSERT_TRUE(test::settleUntil(harness, [this] { return idle(); }));
    const auto after = layers.revisions();
    // Exactly one more: several changes are announced during the load, but what the pin shows
    // changes once, and the other two pins are not made again.
    EXPECT_EQ(after.pinSprites, before.pinSprites + 1);
    EXPECT_EQ(after.alerts, before.alerts);
    EXPECT_EQ(after.reports, before.reports);
    EXPECT_EQ(after.radarOverlay, before.radarOverlay);
    EXPECT_EQ(layers.pins()[1].accessibleName, "Hamburg, Rain");
    // Redrawing a single pin has to leave the same list as computing the pins from scratch.
    EXPECT_EQ(page().map()->inputs().pins,
              MapScreen::pins(model, WeatherFormatter(UnitPreferences::us), testNow));
}

// A radar step changes the radar image and nothing else; the alert areas stay those made for the
// model's revision, sharing the model's shapes, until an area ends.
TEST_F(Page, RadarStepsTouchOnlyTheRadarAndAreasShareTheModelsShapes) {
    answers.observations[keyOf(test::buffalo)] = observed(-3, "Light Snow");
    WeatherAlert ending = outlined("ending", "Winter Weather Advisory");
    // One minute ahead, so moving the clock by 61 seconds ends this area and not the other.
    ending.ends = testNow + 60;
    answers.regional = {outlined("warning", "Lake Effect Snow Warning"), ending};
    AppModel& model = start({test::savedPlace("Buffalo", test::buffalo)});
    showRadar();
    const auto& layers = page().map()->layers();
    const auto areas = page().map()->inputs().alertAreas;
    ASSERT_EQ(areas.size(), 2u);
    // Compares pointers, not outlines: the page and a separate call have to hold the same shape
    // object.
    EXPECT_EQ(areas[0].shape, MapScreen::alertAreas(model, testNow)[0].shape);
    const auto before = layers.revisions();

    // Both frames are set in turn, so at least one call is a real change whichever frame was
    // showing. For the same reason the image revision is only required to grow.
    model.radar()->setFrameIndex(0);
    model.radar()->setFrameIndex(1);
    const auto after = layers.revisions();
    EXPECT_GT(after.radarImage, before.radarImage);
    EXPECT_EQ(after.pins, before.pins);
    EXPECT_EQ(after.alerts, before.alerts);
    EXPECT_EQ(after.reports, before.reports);

    // Once an area has ended, the next step takes it off the map.
    harness.clock.set(testNow + 61);
    // Moving the clock tells the page nothing by itself; the step makes it look at the time again.
    // The frame was 1, so 0 is a real change.
    model.radar()->setFrameIndex(0);
    ASSERT_EQ(page().map()->inputs().alertAreas.size(), 1u);
    EXPECT_EQ(page().map()->inputs().alertAreas[0].id, "warning");
    // Dropping the ended area must not make new shapes for the one that stays.
    EXPECT_EQ(page().map()->inputs().alertAreas[0].shape, areas[0].shape);

    // New regional alerts are a new revision, with shapes made anew.
    const auto revision = model.alertAreasRevision();
    reloadRegional();
    EXPECT_GT(model.alertAreasRevision(), revision);
    ASSERT_EQ(page().map()->inputs().alertAreas.size(), 1u);
    // Again a comparison of pointers. The outline has equal coordinates, but it belongs to the new
    // revision.
    EXPECT_NE(page().map()->inputs().alertAreas[0].shape, areas[0].shape);
}

TEST_F(Page, AreasShownAgainLeaveOutThoseThatEndedWhileHidden) {
    WeatherAlert ending = outlined("ending", "Winter Weather Advisory");
    ending.ends = testNow + 60;
    answers.regional = {outlined("warning", "Lake Effect Snow Warning"), ending};
    AppModel& model = start({});
    showRadar();
    ASSERT_EQ(page().map()->inputs().alertAreas.size(), 2u);
    const auto showAreas = [&model](bool show) {
        model.updateSettings([show](AppSettings& settings) { settings.showAlertAreas = show; });
    };
    showAreas(false);
    EXPECT_TRUE(page().map()->inputs().alertAreas.empty());
    harness.clock.set(testNow + 61);
    // Picks whichever of the two frames is not showing, so that the step really happens while the
    // areas are hidden.
    model.radar()->setFrameIndex(model.radar()->frameIndex() == 0 ? 1 : 0);
    showAreas(true);
    // An area list kept from before the hiding would still hold two, so the end times have to be
    // checked again when the areas return.
    ASSERT_EQ(page().map()->inputs().alertAreas.size(), 1u);
    EXPECT_EQ(page().map()->inputs().alertAreas[0].id, "warning");
}

TEST_F(Page, APlacesAlertThatEndsLeavesItsPinWithTheNextStep) {
    answers.observations[keyOf(test::buffalo)] = observed(-3, "Light Snow");
    // The alert ends 60 seconds after testNow, so it is active at first and over after the clock
    // moves by 61.
    answers.placeAlerts[keyOf(test::buffalo)] = {
        activeAlert("squall", "Snow Squall Warning", testNow + 60)};
    AppModel& model = start({test::savedPlace("Buffalo", test::buffalo)});
    showRadar();
    ASSERT_EQ(page().map()->inputs().pins.size(), 1u);
    EXPECT_TRUE(page().map()->inputs().pins[0].hasAlert);

    harness.clock.set(testNow + 61);
    model.radar()->setFrameIndex(model.radar()->frameIndex() == 0 ? 1 : 0);
    const auto& pin = page().map()->inputs().pins[0];
    EXPECT_FALSE(pin.hasAlert);
    // With the alert gone, the pin shows the observed conditions again without the place being
    // loaded anew.
    EXPECT_EQ(pin.subtitle, std::optional<std::string>("Light Snow"));
}

TEST_F(Page, ReportMarkerTexts) {
    // The same half hour before testNow that report() uses, written in the time zone of the place.
    const std::string when = WeatherTime("America/New_York").dayTime(testNow - 1800);
    struct Case {
        StormReport report;
        UnitPreferences units;
        const char* title;
        std::string subtitle;
    };
    // Eight inches are 20.32 cm, shown as 20.3, and the unit is matched whatever its case. Snow
    // keeps one decimal, wind has none. After a magnitude the event is put in lower case; without
    // one it stays as given. A missing unit leaves two spaces, and a missing source reads "NWS
    // LSR".
    const Case cases[] = {
        {report(8, "Inch", "Heavy Snow"), UnitPreferences::us, "8.0 in heavy snow",
         "Hamburg · " + when + " · Trained Spotter"},
        {report(8, "INCH", "Heavy Snow"), UnitPreferences::metric, "20.3 cm heavy snow",
         "Hamburg · " + when + " · Trained Spotter"},
        {report(60, "MPH", "Tstm Wnd Gst"), UnitPreferences::us, "60 mph tstm wnd gst",
         "Hamburg · " + when + " · Trained Spotter"},
        {report(1.5, std::nullopt, "Hail"), UnitPreferences::us, "1.5  hail",
         "Hamburg · " + when + " · Trained Spotter"},
        {report(std::nullopt, std::nullopt, "Heavy Snow", std::nullopt), UnitPreferences::us,
         "Heavy Snow", "Hamburg · " + when + " · NWS LSR"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto [title, subtitle] = MapScreen::reportText(c.report, WeatherFormatter(c.units));
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(subtitle, c.subtitle);
    }
}

TEST_F(Page, ReportsOnButNotFetchedGiveNoMarkers) {
    harness.live.stormReports->reports.hold();
    // Not start(), whose wait for idle() could not succeed while the reports are held back.
    AppModel& model = harness.startSettled({});
    EXPECT_TRUE(MapScreen::mapInputs(model, testNow, false).reports.empty());
    // Lets the held request finish before the fixture is taken down.
    harness.live.stormReports->reports.release();
}

TEST_F(Page, AlertCardWhenTheSelectionNamesACurrentRegionalAlert) {
    WeatherAlert warning = outlined("warning", "Lake Effect Snow Warning");
    warning.headline = "Lake Effect Snow Warning issued by NWS Buffalo";
    warning.senderName = "NWS Buffalo NY";
    WeatherAlert open = outlined("open", "Winter Weather Advisory");
    // With neither an end nor an expiry there is no time to name, so the card has no "until" line.
    open.ends.reset();
    open.expires.reset();
    WeatherAlert expiring = outlined("expiring", "Wind Advisory");
    // Without an end the expiry is used, and with no sender name the line closes with "NWS".
    expiring.ends.reset();
    expiring.expires = testNow + 7200;
    answers.regional = {warning, open, expiring};
    AppModel& model = start({});
    EXPECT_EQ(page().alertCard(), nullptr);

    model.setMapAlertSelection("warning");
    ASSERT_NE(page().alertCard(), nullptr);
    MapAlertCard& card = *page().alertCard();
    EXPECT_EQ(card.alert(), warning);
    EXPECT_EQ(card.findChild<QLabel*>("headline")->text().toStdString(), *warning.headline);
    // The time is the alert's end, which activeAlert puts an hour after testNow.
    EXPECT_EQ(card.findChild<QLabel*>("until")->text().toStdString(),
              "Until " + WeatherTime("America/New_York").full(testNow + 3600) +
                  " · NWS Buffalo NY");
    EXPECT_LE(card.width(), 380);

    EXPECT_EQ(MapAlertCard::untilLine(open), std::nullopt);
    EXPECT_EQ(MapAlertCard::untilLine(expiring),
              "Until " + WeatherTime("America/New_York").full(testNow + 7200) + " · NWS");

    card.findChild<QPushButton*>("fullTextButton")->click();
    EXPECT_EQ(model.presentedAlert(), std::optional<WeatherAlert>(warning));
    EXPECT_EQ(model.mapAlertSelection(), std::optional<std::string>("warning"));
    // The same card object as before: opening the full text must neither close nor rebuild it.
    EXPECT_EQ(page().alertCard(), &card);

    // Closing clears the selection in the model, and the card goes because of that. The reference
    // taken above is not valid after this click.
    page().alertCard()->findChild<QToolButton*>("closeButton")->click();
    EXPECT_EQ(model.mapAlertSelection(), std::nullopt);
    EXPECT_EQ(page().alertCard(), nullptr);

    // A selection naming no current regional alert shows no card and stays set.
    model.setMapAlertSelection("elsewhere");
    EXPECT_EQ(page().alertCard(), nullptr);
    EXPECT_EQ(model.mapAlertSelection(), std::optional<std::string>("elsewhere"));
    model.setMapAlertSelection("warning");
    // Exactly the moment the alert ends, which already counts as over. The card goes, but the
    // selection stays set.
    harness.clock.set(testNow + 3600);
    reloadRegional();
    EXPECT_EQ(page().alertCard(), nullptr);
    EXPECT_EQ(model.mapAlertSelection(), std::optional<std::string>("warning"));
}

TEST_F(Page, EscapeClosesTheCardAndSpacePlaysTheLoop) {
    answers.regional = {outlined("warning", "Lake Effect Snow Warning")};
    AppModel& model = start({});
    model.setMapAlertSelection("warning");
    activate(page());
    // Puts the focus on the map, because Space on a focused button would press that button instead
    // of playing the loop.
    page().map()->setFocus();
    pressKey(page(), Qt::Key_Escape);
    EXPECT_EQ(model.mapAlertSelection(), std::nullopt);

    pressKey(page(), Qt::Key_Space);
    EXPECT_TRUE(model.radar()->isPlaying());
    pressKey(page(), Qt::Key_Space);
    EXPECT_FALSE(model.radar()->isPlaying());
}

TEST_F(Page, LayersButtonTogglesThePanel) {
    start({});
    activate(page());
    auto* panel = page().findChild<LayersPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(page().showLayers());
    page().findChild<QAbstractButton*>("layersButton")->click();
    EXPECT_TRUE(page().showLayers());
    EXPECT_TRUE(panel->isVisible());
    page().findChild<QAbstractButton*>("layersButton")->click();
    EXPECT_FALSE(panel->isVisible());
    // Closing the popup by itself (a click outside, Escape) puts the page's flag back.
    page().setShowLayers(true);
    // Closes the panel without going through the button, so the page has to learn of it from the
    // panel.
    panel->close();
    EXPECT_FALSE(page().showLayers());
    // A page that goes with its panel open takes the panel with it.
    page().setShowLayers(true);
    page_.reset();
    // Nothing is compared here. Events still waiting for the deleted page or panel are delivered
    // now, and that has to pass without a crash.
    test::drainEvents();
}

TEST_F(Page, FooterCreditsTheNamedTileSourceElseOpenStreetMap) {
    start({});
    // The tests' tiles come from a local address, not OpenStreetMap's.
    ASSERT_TRUE(qEnvironmentVariableIsSet("VELMORA_TILE_URL"));
    struct Case {
        std::optional<QByteArray> credit;
        QString footer;
    };
    // With no credit given, the footer names OpenStreetMap even for another tile address. A given
    // credit replaces it, with the spaces around it removed.
    const Case cases[] = {
        {std::nullopt, QStringLiteral("Base map © OpenStreetMap contributors. Weather data from "
                                      "NOAA/National Weather Service.")},
        {"  © Example Tiles  ", QStringLiteral("Base map © Example Tiles. Weather data from "
                                               "NOAA/National Weather Service.")},
    };
    for (const auto& c : cases) {
        if (c.credit) {
            qputenv("VELMORA_TILE_CREDIT", *c.credit);
        }
        MapScreen shown(harness.model(), new WeatherMapView(std::shared_ptr<TileLoader>()),
                        harness.clock.function(), true);
        // The credit has been read while the page was built, so the variable can go at once and
        // does not reach the next case or test.
        qunsetenv("VELMORA_TILE_CREDIT");
        const auto* footer = shown.findChild<LayersPanel*>()->findChild<QLabel*>("footer");
        EXPECT_EQ(footer->text(), c.footer);
    }
}

TEST_F(Page, SpaceOnAFocusedButtonPressesItInsteadOfPlaying) {
    AppModel& model = start({});
    activate(page());
    auto* layersButton = page().findChild<QAbstractButton*>("layersButton");
    // The counterpart to playing with Space from the map: a focused button gets the key first, so
    // the panel opens and the loop stays still.
    layersButton->setFocus();
    pressKey(page(), Qt::Key_Space);
    EXPECT_TRUE(page().showLayers());
    EXPECT_FALSE(model.radar()->isPlaying());
}

} // namespace
} // namespace velmora
