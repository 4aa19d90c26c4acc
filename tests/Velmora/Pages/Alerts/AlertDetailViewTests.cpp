#include "Velmora/App/PlaceLoading.h"
#include "Velmora/Pages/Alerts/AlertDetailView.h"
#include "Velmora/Support/AlertScene.h"
#include "Velmora/Support/Places.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/WeatherStates.h"

#include <QAccessible>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace velmora {
namespace {

using test::activeAlert;
using test::testNow;

const Coordinate orchardPark{42.7676, -78.7439};

// The expected texts fix the order of work: paragraphs are split at pairs of line feeds first,
// then the lines inside a paragraph are trimmed and joined with a space. So "A\n\n\nB" splits into
// "A" and "\nB", and the stray feed is trimmed away, while four feeds leave an empty paragraph
// between the two. In "A\n \nB" the blank line is trimmed to nothing but still gets its joining
// space, which gives two spaces.
TEST(AlertDetailViewUnwrap, JoinsHardWrapsAndKeepsBulletsAndParagraphs) {
    const struct {
        const char* name;
        std::string text;
        std::string unwrapped;
    } cases[] = {
        {"wrapped bullet paragraphs",
         "* WHAT...Heavy lake effect snow. Total\n  accumulations 1 to 2 feet.\n\n* "
         "WHERE...Southern "
         "Erie County.",
         "* WHAT...Heavy lake effect snow. Total accumulations 1 to 2 feet.\n\n* WHERE...Southern "
         "Erie County."},
        {"dash lines keep their breaks", "Roads will be\nslippery.\n- Use caution\n- Slow down",
         "Roads will be slippery.\n- Use caution\n- Slow down"},
        {"a negative number starts its own line", "lows near\n-10 degrees",
         "lows near\n-10 degrees"},
        {"three line feeds", "A\n\n\nB", "A\n\nB"},
        {"four line feeds keep an empty paragraph", "A\n\n\n\nB", "A\n\n\n\nB"},
        {"a trailing line feed leaves a space", "A\nB\n", "A B "},
        {"a blank line inside a paragraph", "A\n \nB", "A  B"},
        {"empty", "", ""},
        {"one line loses only its outer spaces and tabs", " \tA\tB  ", "A\tB"},
        {"every space separator is trimmed", "\u00A0\u2003A\u3000\nB\u202F", "A B"},
        {"a carriage return and line feed cut nothing", "A\r\nB\r\n\r\nC", "A\r\nB\r\n\r\nC"},
        {"a carriage return is not trimmed", "A\r\nB\n C", "A\r\nB C"},
    };
    for (const auto& c : cases) {
        // Adds the case name to a failure message, which would otherwise point at the same line
        // for each row of the table.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AlertDetailView::unwrap(c.text), c.unwrapped);
    }
}

// Only pages on weather.gov are offered, always over https: the plain http address the NWS
// feed gives is opened as its https twin.
TEST(AlertDetailViewLink, OpensOnlyPagesOnWeatherGovOverHttps) {
    const struct {
        std::optional<std::string> url;
        const char* opened;
    } cases[] = {
        {"https://alerts.weather.gov/search?id=urn:oid:2.49.0.1.840.0.1",
         "https://alerts.weather.gov/search?id=urn:oid:2.49.0.1.840.0.1"},
        {"https://www.weather.gov/buf/", "https://www.weather.gov/buf/"},
        {"https://weather.gov/", "https://weather.gov/"},
        {"HTTPS://WWW.WEATHER.GOV/", "https://www.weather.gov/"},
        {"http://www.weather.gov", "https://www.weather.gov"},
        {"http://forecast.weather.gov:80/buf", "https://forecast.weather.gov/buf"},
        {"https://weather.gov.example.com/", nullptr},
        {"https://evilweather.gov/", nullptr},
        {"https://weather.gov@example.com/", nullptr},
        {"http://weather.gov.example.com/", nullptr},
        {"javascript:alert(1)//weather.gov", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://ftp.weather.gov/", nullptr},
        {"www.weather.gov", nullptr},
        {"", nullptr},
        {std::nullopt, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.value_or("(none)"));
        const auto link = AlertDetailView::webLink(c.url);
        // This has to be an ASSERT: it leaves the test when a link appears where none is expected,
        // so the comparison below never receives a null "opened".
        ASSERT_EQ(link.has_value(), c.opened != nullptr);
        if (link) {
            EXPECT_EQ(link->toString().toStdString(), c.opened);
        }
    }
}

// The focus is centred on the middle of the shape's bounds, and its span follows the side that
// needs more room. The tall box is 2 degrees high and gets 2.8, a factor of 1.4. The wide box
// covers 2.6 degrees of longitude and gets the same 2.8, so a degree of longitude counts for less
// than one of latitude. The tiny box, 0.01 degrees a side, is held at a minimum of 0.4.
TEST(AlertDetailViewMapFocus, FramesTheShapeWithAMargin) {
    const struct {
        const char* name;
        GeoShape shape;
        Coordinate center;
        double span;
    } cases[] = {
        {"wide", test::box({42.0, -79.8}, {43.0, -77.2}), {42.5, -78.5}, 2.8},
        {"tall", test::box({42.0, -79.0}, {44.0, -78.0}), {43.0, -78.5}, 2.8},
        {"tiny", test::box({42.88, -78.88}, {42.89, -78.87}), {42.885, -78.875}, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto focus = AlertDetailView::mapFocus(c.shape);
        ASSERT_TRUE(focus.has_value());
        // Compared with a tolerance, because sums and products of decimal fractions are not exact
        // in a double.
        EXPECT_NEAR(focus->spanDegrees, c.span, 1e-9);
        EXPECT_NEAR(focus->center.latitude, c.center.latitude, 1e-9);
        EXPECT_NEAR(focus->center.longitude, c.center.longitude, 1e-9);
    }
    // Two calls on the same shape must give different tokens, so that asking for the same frame
    // again still counts as a new request.
    EXPECT_NE(AlertDetailView::mapFocus(cases[0].shape)->token,
              AlertDetailView::mapFocus(cases[0].shape)->token);
    // A shape without polygons has no bounds, so there is nothing to frame.
    EXPECT_FALSE(AlertDetailView::mapFocus(GeoShape{}).has_value());
}

class AlertDetailViewTests : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so model changes in one test do not
    // reach the next.
    test::AlertScene scene;

    // The facts grid as label and value pairs, in order.
    static std::vector<std::pair<std::string, std::string>> facts(const AlertDetailView& view) {
        // Looked up again on each call, so the result is right even if the view has replaced its
        // grid in the meantime.
        const auto* grid = view.findChild<QWidget*>(QStringLiteral("factsGrid"));
        auto* layout = qobject_cast<QGridLayout*>(grid->layout());
        std::vector<std::pair<std::string, std::string>> rows;
        // Two layout items make one row, so the item count is halved. This holds as long as a row
        // is exactly one label and one value.
        for (int row = 0; row < layout->count() / 2; ++row) {
            const auto text = [&](int column) {
                return qobject_cast<QLabel*>(layout->itemAtPosition(row, column)->widget())
                    ->text()
                    .toStdString();
            };
            rows.emplace_back(text(0), text(1));
        }
        return rows;
    }

    // Returns null when the view has no such button, which the web link test relies on to show
    // that no link was offered.
    static QPushButton* button(const AlertDetailView& view, const char* name) {
        return view.findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST_F(AlertDetailViewTests, ShowsTheHeaderTextsAndNote) {
    AppModel& model = scene.start({});
    WeatherAlert alert = activeAlert("a", "Lake Effect Snow Warning");
    alert.headline = "Lake Effect Snow Warning issued January 15";
    alert.urgency = "Expected";
    alert.certainty = "Likely";
    alert.instruction = "Travel could be\nvery difficult.";
    alert.description = "* WHAT...Heavy snow.\n\n* WHERE...Southern\nErie.";
    // The view is built after the fields are set, and the same alert object is changed further
    // down for a second view.
    const AlertDetailView view(model, alert, true);
    EXPECT_EQ(test::labelText(view, "event"), "Lake Effect Snow Warning");
    EXPECT_EQ(test::labelText(view, "headline"), "Lake Effect Snow Warning issued January 15");
    EXPECT_EQ(test::labelText(view, "classification"),
              "Severe severity \u00B7 Expected \u00B7 Likely");
    const auto texts = view.findChildren<QLabel*>(QStringLiteral("text"));
    // The instruction comes before the description, and both have gone through the unwrapping, so
    // the line feed in "could be\nvery" is now a space.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_EQ(texts[0]->text().toStdString(), "Travel could be very difficult.");
    EXPECT_EQ(texts[1]->text().toStdString(), "* WHAT...Heavy snow.\n\n* WHERE...Southern Erie.");
    for (const QLabel* text : texts) {
        // Plain text makes a label show any markup in an alert as characters; a QLabel left to
        // itself guesses the format from the content.
        EXPECT_EQ(text->textFormat(), Qt::PlainText);
        EXPECT_TRUE(text->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    }
    EXPECT_EQ(test::labelText(view, "note"), "Text is shown exactly as issued. Velmora does not "
                                             "rewrite or summarize official alerts.");

    // A missing headline leaves out its label altogether, and with both texts empty a single text
    // label remains.
    alert.headline.reset();
    alert.instruction = "";
    alert.description = "";
    const AlertDetailView bare(model, alert, true);
    EXPECT_EQ(bare.findChild<QLabel*>(QStringLiteral("headline")), nullptr);
    EXPECT_EQ(bare.findChildren<QLabel*>(QStringLiteral("text")).size(), 1);
}

// With a screen reader running, the title's first change of text already asks for its interface.
TEST_F(AlertDetailViewTests, EventTitleIsAHeadingNamedByItsText) {
    AppModel& model = scene.start({});
    // Asks for the interface at each accessibility event, as a screen reader would. It must be
    // installed and active before the view is built, since the title's text is set during
    // construction.
    QAccessible::installUpdateHandler(
        [](QAccessibleEvent* event) { (void)event->accessibleInterface(); });
    QAccessible::setActive(true);
    const AlertDetailView view(model, activeAlert("a", "Lake Effect Snow Warning"), true);
    // Qt caches the interface it makes for an object, so if one was created at the title's first
    // text change, this query returns that same one.
    QAccessibleInterface* title =
        QAccessible::queryAccessibleInterface(view.findChild<QLabel*>(QStringLiteral("event")));
    // The handler and the active flag belong to the whole process. They are put back before the
    // assertions, because a failing ASSERT returns at once and would leave them set for later
    // tests.
    QAccessible::setActive(false);
    QAccessible::installUpdateHandler(nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->role(), QAccessible::Heading);
    EXPECT_EQ(title->text(QAccessible::Name), QStringLiteral("Lake Effect Snow Warning"));
}

TEST_F(AlertDetailViewTests, FactsRowsFollowTheirConditions) {
    const SavedLocation buffalo = test::savedPlace("Buffalo", test::buffalo);
    const SavedLocation orchard = test::savedPlace("Orchard Park", orchardPark);
    const SavedLocation rochester = test::savedPlace("Rochester", test::rochester);
    WeatherAlert listed = activeAlert("listed", "Winter Storm Warning");
    // The alert lists run parallel to the places: Buffalo and Orchard Park get the alert and
    // Rochester gets none, which is why it is absent from the last row below.
    AppModel& model = scene.start({buffalo, rochester, orchard}, {{listed}, {}, {listed}});

    // 2024-01-15 18:40 UTC is 1:40 PM EST.
    WeatherAlert onlyExpires = activeAlert("expires", "Winter Storm Warning", std::nullopt);
    // With no onset, sending time or sender, the rows for beginning and issue are dropped and the
    // issuer falls back to a general name. The model has no alert with this id for a place, so
    // there is no row of locations either.
    onlyExpires.onset.reset();
    onlyExpires.expires = testNow;
    onlyExpires.areaDescription = "Northern Erie";
    EXPECT_EQ(facts(AlertDetailView(model, onlyExpires, true)),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Issued by", "National Weather Service"},
                  {"Message expires", "Mon, Jan 15, 1:40 PM EST"},
                  {"Area", "Northern Erie"}}));

    listed.senderName = "NWS Buffalo NY";
    listed.areaDescription = "Erie";
    listed.sent = testNow - 7200;
    // Without an onset the beginning is taken from "effective". Counting from 1:40 PM, 3600
    // seconds earlier gives 12:40 PM; the end and the expiry of the message stay separate rows, at
    // 2:40 and 2:10 PM.
    listed.onset.reset();
    listed.effective = testNow - 3600;
    listed.ends = testNow + 3600;
    listed.expires = testNow + 1800;
    EXPECT_EQ(facts(AlertDetailView(model, listed, true)),
              (std::vector<std::pair<std::string, std::string>>{
                  {"Issued by", "NWS Buffalo NY"},
                  {"Issued", "Mon, Jan 15, 11:40 AM EST"},
                  {"Begins", "Mon, Jan 15, 12:40 PM EST"},
                  {"Ends", "Mon, Jan 15, 2:40 PM EST"},
                  {"Message expires", "Mon, Jan 15, 2:10 PM EST"},
                  {"Area", "Erie"},
                  {"Your locations", "Buffalo, Orchard Park"}}));
}

TEST_F(AlertDetailViewTests, FactsFollowTheModelAndStayPutOtherwise) {
    const SavedLocation buffalo = test::savedPlace("Buffalo", test::buffalo);
    const WeatherAlert listed = activeAlert("listed", "Winter Storm Warning");
    AppModel& model = scene.start({buffalo}, {{listed}});
    const AlertDetailView view(model, listed, true);
    // Kept as the identity of the grid, to tell later whether a model change rebuilt it.
    const auto* grid = view.findChild<QWidget*>(QStringLiteral("factsGrid"));

    // The first load has to finish before the refresh, so that the second call counted below is
    // really the refresh.
    ASSERT_TRUE(test::settleUntil(scene.harness,
                                  [&] { return !isPlaceLoading(model.weather(buffalo.id)); }));
    model.refreshLocation(buffalo);
    const auto& pointAlerts = scene.harness.live.alerts->pointAlerts;
    ASSERT_TRUE(test::settleUntil(scene.harness, [&] {
        // One call from the start and one from the refresh. Checking that none is waiting makes
        // sure the second was answered, not merely sent.
        return pointAlerts.callCount() == 2 && pointAlerts.waitingCount() == 0 &&
               !isPlaceLoading(model.weather(buffalo.id));
    }));
    // New data with the same facts must leave the very same widget in place.
    EXPECT_EQ(view.findChild<QWidget*>(QStringLiteral("factsGrid")), grid);

    model.rename(buffalo.id, "Home");
    EXPECT_EQ(facts(view).back(), (std::pair<std::string, std::string>{"Your locations", "Home"}));
}

TEST_F(AlertDetailViewTests, TimesUseTheFirstAffectedPlacesZoneOnceItsPointIsIn) {
    PointInfo chicago = test::pointOf("LOT");
    // This point answers for the saved place, so the test can tell the place's zone from the New
    // York default.
    chicago.timeZoneIdentifier = "America/Chicago";
    const SavedLocation buffalo = test::savedPlace("Buffalo", test::buffalo);
    WeatherAlert mine = activeAlert("mine", "Winter Storm Warning");
    AppModel& model = scene.start({buffalo}, {{mine}}, chicago);
    mine.sent = testNow;

    const AlertDetailView affecting(model, mine, true);
    EXPECT_EQ(affecting.tz(), "America/Chicago");
    // Row 0 is the issuer and row 1 the time of issue. The same instant, 18:40 UTC, reads 12:40 PM
    // in Chicago and 1:40 PM in New York.
    EXPECT_EQ(facts(affecting)[1].second, "Mon, Jan 15, 12:40 PM CST");

    WeatherAlert elsewhere = mine;
    // Changing the id alone is enough to cut the tie to Buffalo, and with it the Chicago zone.
    elsewhere.id = "elsewhere";
    const AlertDetailView other(model, elsewhere, true);
    EXPECT_EQ(other.tz(), "America/New_York");
    EXPECT_EQ(facts(other)[1].second, "Mon, Jan 15, 1:40 PM EST");
}

TEST_F(AlertDetailViewTests, FirstAffectedPlaceWithoutItsPointUsesNewYork) {
    const SavedLocation buffalo = test::savedPlace("Buffalo", test::buffalo);
    // Held before the model starts, so that the place's point request is caught and stays
    // unanswered while the view is built.
    scene.harness.live.forecasts->points.hold();
    scene.harness.saveLocations({buffalo});
    AppModel& model = scene.harness.startModel();
    scene.harness.settle();
    WeatherAlert alert = activeAlert("a", "Winter Storm Warning");
    // No service delivers this alert to the place, so the tie to Buffalo comes from the outline
    // alone.
    alert.geometry = test::box({42.5, -79.2}, {43.2, -78.5});
    const AlertDetailView view(model, alert, true);
    EXPECT_EQ(facts(view).back(),
              (std::pair<std::string, std::string>{"Your locations", "Buffalo"}));
    EXPECT_EQ(view.tz(), "America/New_York");
    // Lets the held request finish, so that it is not left waiting when the test ends.
    scene.harness.live.forecasts->points.release();
}

TEST_F(AlertDetailViewTests, ShowOnMapSwitchesPageSelectsFramesAndClosesTheSheet) {
    AppModel& model = scene.start({});
    // Starts away from the map and with the alert presented, so that both the page switch and the
    // closing of the sheet can be seen.
    model.setSection(AppModel::Section::alerts);
    WeatherAlert alert = activeAlert("urn:oid:wide", "Lake Effect Snow Warning");
    alert.geometry = test::box({42.0, -79.8}, {43.0, -77.2});
    model.setPresentedAlert(alert);

    AlertDetailView view(model, alert, true);
    QPushButton* map = button(view, "showOnMap");
    ASSERT_TRUE(map->isEnabled());
    map->click();
    EXPECT_EQ(model.section(), AppModel::Section::map);
    EXPECT_EQ(model.mapAlertSelection(), "urn:oid:wide");
    ASSERT_TRUE(model.mapFocus().has_value());
    EXPECT_NEAR(model.mapFocus()->spanDegrees, 2.8, 1e-9);
    EXPECT_FALSE(model.presentedAlert().has_value());

    // Takes a copy, so the second click cannot change the value that it is compared with.
    const auto first = model.mapFocus();
    map->click();
    EXPECT_NE(model.mapFocus()->token, first->token);
}

TEST_F(AlertDetailViewTests, ShowOnMapWaitsForAShape) {
    AppModel& model = scene.start({});
    WeatherAlert alert = activeAlert("zoned", "Winter Storm Warning");
    // The alert has a zone but no outline of its own, so there is nothing to show until the zone's
    // shape is known.
    alert.affectedZones = {"https://api.weather.gov/zones/forecast/NYZ010"};
    alert.webURL = "https://weather.gov.example.com/";
    const AlertDetailView view(model, alert, true);
    EXPECT_FALSE(button(view, "showOnMap")->isEnabled());
    EXPECT_EQ(button(view, "webLink"), nullptr);

    // The regional load brings the zone's outline; the open view follows.
    scene.harness.live.alerts->zoneShapes.succeedAll(test::box({42.5, -79.2}, {43.2, -78.5}));
    // The outline's answer is set up before this one, so it is ready when the regional alerts make
    // the model ask for their zones.
    scene.answerRegional({alert});
    ASSERT_TRUE(test::settleUntil(scene.harness, [&] { return !model.zoneShapes().empty(); }));
    EXPECT_TRUE(button(view, "showOnMap")->isEnabled());

    alert.webURL = "https://alerts.weather.gov/search?id=zoned";
    const AlertDetailView linked(model, alert, false);
    // The view is never shown, so isVisible() would be false for any button; isHidden() tells
    // whether this one was hidden explicitly.
    EXPECT_TRUE(button(linked, "showOnMap")->isHidden());
    ASSERT_NE(button(linked, "webLink"), nullptr);
    EXPECT_EQ(button(linked, "webLink")->text(), QStringLiteral("Open on weather.gov"));
}

TEST_F(AlertDetailViewTests, ShowOnMapWithoutBoundsStillSwitchesAndSelects) {
    AppModel& model = scene.start({});
    model.setSection(AppModel::Section::alerts);
    WeatherAlert alert = activeAlert("flat", "Winter Storm Warning");
    GeoPolygon holeOnly;
    // The outer ring is empty and the points sit in the second ring, a hole. The shape is
    // therefore present but has no bounds.
    holeOnly.rings = {{}, {{42.0, -79.0}, {42.5, -79.0}, {42.5, -78.5}}};
    alert.geometry = GeoShape{{holeOnly}};
    AlertDetailView view(model, alert, true);
    // Called directly, so the outcome does not depend on whether the button is enabled for such a
    // shape.
    view.showOnMap();
    EXPECT_EQ(model.section(), AppModel::Section::map);
    EXPECT_EQ(model.mapAlertSelection(), "flat");
    EXPECT_FALSE(model.mapFocus().has_value());
}

} // namespace
} // namespace velmora
