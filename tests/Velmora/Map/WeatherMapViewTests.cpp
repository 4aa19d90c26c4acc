/*
 * Drives a map widget through setInputs, synthetic mouse and key events and offscreen paints, then
 * checks the layers it built, the callbacks it made, its camera and its pixels. The fixture holds
 * the map next to the lists its callbacks write to, so a test clears a list just before the step
 * it wants to measure. Layer tests compare revision counters around a call, which tells a rebuild
 * from a no-op even when the result looks the same. Pixel tests show the map, set inputs and wait
 * for the workers before they judge a finished frame. Screen positions go through the current
 * camera, so they have to be computed after the last zoom or pan.
 */
#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/WeatherMapLayers.h"
#include "Velmora/Map/WeatherMapPainter.h"
#include "Velmora/Map/WeatherMapView.h"
#include "Velmora/Support/BackgroundDrawing.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Theme/Theme.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Inputs = WeatherMapView::Inputs;
using Viewport = RadarController::Viewport;

const Uuid placeA = *Uuid::fromString("00000000-0000-4000-8000-00000000000A");
const Uuid placeB = *Uuid::fromString("00000000-0000-4000-8000-00000000000B");

// The ring starts and ends at the south-west corner, so four corners make five points. The
// arguments run south, west, north, east, while each point is latitude first.
std::vector<Coordinate> square(double south, double west, double north, double east) {
    return {{south, west}, {south, east}, {north, east}, {north, west}, {south, west}};
}

// The shape is shared and immutable, and every call allocates a new one. Copies of the same Inputs
// therefore share the shape, while a second call with equal polygons yields a different pointer.
WeatherMapView::AlertArea area(std::string id, std::vector<GeoPolygon> polygons,
                               std::string colorHex = "FF0000") {
    return {std::move(id), std::make_shared<const GeoShape>(GeoShape{std::move(polygons)}),
            HazardStyle{1, std::move(colorHex)}};
}

// Time and office are fixed, so two calls with the same arguments produce reports that agree in
// every field set here. Tests that build their inputs twice rely on this to get the same report
// ids.
StormReport report(std::string location, std::optional<Coordinate> coordinate,
                   std::string event = "Heavy Snow") {
    StormReport r;
    r.time = Date(790000000);
    r.event = std::move(event);
    r.location = std::move(location);
    r.coordinate = coordinate;
    r.office = "BUF";
    return r;
}

// Only the western edge varies, so two viewports made here differ in nothing but x.
Viewport viewportAt(double x) {
    return {x, 98000000, 500000, 400000, MercatorBox(-1, -1, 1, 1), 1200, 900};
}

// Each call creates separate image data with its own cache key, even for the same colour. A plain
// QImage copy keeps the key, and the radar test uses that difference to tell a new frame from an
// old one.
QImage solidImage(QColor color) {
    QImage image(64, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Everything the tests record from the map's callbacks.
struct Calls {
    std::vector<Uuid> locations;
    std::vector<std::optional<std::string>> alerts;
    std::vector<Viewport> viewports;
};

// Members are destroyed in reverse order, so the map goes first while the title and the call lists
// its callbacks refer to still exist. Keep the map declared last.
class WeatherMapViewTests : public ::testing::Test {
protected:
    // Place A has a subtitle and no alerts, place B has alerts and no subtitle, and one of the two
    // reports has no coordinate. Both variants of each kind are thus present in every test that
    // starts from here.
    Inputs inputs() {
        Inputs value;
        value.pins = {{placeA, {42.8864, -78.8784}, "Buffalo", "28°", "Erie County", false},
                      {placeB, {42.2748, -78.672}, "Ellicottville", "21°", std::nullopt, true}};
        value.reports = {report("Boston", Coordinate{42.629, -78.7376}),
                         report("Nowhere", std::nullopt)};
        // The title prefix is read when the map asks for the text, not when the inputs are built.
        // A test can change reportTitle and see whether the map asked again.
        value.reportText = [this](const StormReport& r) {
            return std::pair{reportTitle + r.location, std::string("12.0 in")};
        };
        value.onSelectLocation = [this](const Uuid& id) { calls.locations.push_back(id); };
        value.onSelectAlert = [this](const std::optional<std::string>& id) {
            calls.alerts.push_back(id);
        };
        value.onViewportChange = [this](const Viewport& v) { calls.viewports.push_back(v); };
        return value;
    }

    // Shows the map offscreen at a fixed size.
    void show(int width = 800, int height = 600) {
        map.resize(width, height);
        map.show();
        test::drainEvents();
    }

    // The result holds for the camera as it is now; after a zoom, pan or resize the same
    // coordinate lies elsewhere.
    QPointF screenPoint(const Coordinate& coordinate) const {
        return map.camera().screenPoint(MapProjection::mapPoint(coordinate));
    }

    // sendEvent delivers each event before it returns, so the test can read the recorded calls
    // right after a click. Press and release share one point, which keeps the gesture from being a
    // drag. The release carries no held buttons, as Qt reports the state after the button went up.
    void click(const QPointF& point) {
        QMouseEvent press(QEvent::MouseButtonPress, point, map.mapToGlobal(point), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&map, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, point, map.mapToGlobal(point),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&map, &release);
    }

    // The middle of a marker's balloon, above its coordinate.
    void clickPin(const Coordinate& coordinate) {
        // Screen y grows downwards, so minus 25 moves up from the coordinate into the balloon.
        click(screenPoint(coordinate) + QPointF(0, -25));
    }

    // The image has one pixel per widget point, whatever the screen's ratio, so a rounded
    // screenPoint can be used directly as a pixel position in it.
    QImage rendered() {
        QImage image(map.size(), QImage::Format_ARGB32_Premultiplied);
        map.render(&image);
        return image;
    }

    // No markers, and a green radar image over the whole view, opaque.
    Inputs radarOverTheView() {
        // The radar rectangle is taken from the camera at this moment, so the map must already
        // have its final size. It stays fixed on the map afterwards: once the test zooms out, the
        // radar no longer fills the view.
        Inputs value = inputs();
        value.pins.clear();
        value.reports.clear();
        const MapRect visible = map.camera().visibleMapRect();
        value.radarViewport =
            Viewport{visible.x, visible.y, visible.width, visible.height, {}, 80, 60};
        value.radarImage = solidImage(QColor(0, 255, 0));
        value.radarOpacity = 1;
        return value;
    }

    // Outlines are drawn on a worker; false when it has not drawn them within a generous bound.
    bool waitForOutlines() {
        // Painting comes first because a paint at the current zoom is what sets the workers going;
        // without it there might be nothing to wait for yet.
        rendered();
        return test::waitForBackgroundDrawing(map);
    }

    std::string reportTitle = "Snow at ";
    Calls calls;
    WeatherMapView map{nullptr};
};

TEST_F(WeatherMapViewTests, EqualInputsTouchNoLayerAndDoNotMoveTheMap) {
    show();
    Inputs first = inputs();
    first.alertAreas = {area("a", {{{square(42.5, -79, 43, -78.5)}}})};
    first.radarViewport = viewportAt(70000000);
    first.radarImage = solidImage(Qt::green);
    // The token is random but stored in the inputs, so both setInputs calls carry the same one and
    // the second is not a new request to move.
    first.focus = AppModel::MapFocus{{42.9, -78.8}, 0.9, Uuid::random()};
    // Without reduced motion the focus would start an animation, and the camera saved below could
    // be one in mid-flight.
    first.reduceMotion = true;
    map.setInputs(first);
    const auto revisions = map.layers().revisions();
    const MapCamera camera = map.camera();

    map.setInputs(first);
    EXPECT_EQ(map.layers().revisions(), revisions);
    EXPECT_EQ(map.camera(), camera);
}

// The pins counter rises once for the whole list, although the selection changes the tint of a
// single pin. The map is never shown here: setInputs builds the layers without a visible widget.
TEST_F(WeatherMapViewTests, SelectionAloneRebuildsEveryPinWithItsTint) {
    Inputs value = inputs();
    map.setInputs(value);
    const int before = map.layers().revisions().pins;
    for (const auto& pin : map.layers().pins()) {
        EXPECT_EQ(pin.tint, Theme::navy());
    }

    value.selectedLocationID = placeB;
    map.setInputs(value);
    EXPECT_EQ(map.layers().revisions().pins, before + 1);
    const auto& pins = map.layers().pins();
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins[0].tint, Theme::navy());
    EXPECT_EQ(pins[1].tint, Theme::waveBlue());
    EXPECT_EQ(pins[0].accessibleName, "Buffalo, Erie County");
    EXPECT_EQ(pins[1].accessibleName, "Ellicottville, , has active alerts");
}

// Sprites are kept by what they show: only a pin whose look changed is drawn again.
TEST_F(WeatherMapViewTests, EachPinSpriteIsDrawnOnlyWhenItsLookChanges) {
    Inputs value = inputs();
    map.setInputs(value);
    // Reads the counter afresh at each call; the steps below compare it with its value just before
    // they ran.
    const auto drawn = [this] { return map.layers().revisions().pinSprites; };
    EXPECT_EQ(drawn(), 2);

    // The steps run in order and each starts from the state the previous one left, so reordering
    // them changes the expected counts.
    struct Step {
        const char* what;
        std::function<void()> change;
        int newSprites;
    };
    // A copy keeps place B's id, by which the map finds the pin to replace.
    WeatherMapView::LocationPin warmer = value.pins[1];
    warmer.glyph = "23°";
    WeatherMapView::LocationPin sameLook = warmer;
    sameLook.subtitle = "Snow showers";
    // Selecting A redraws A alone, as B keeps its plain tint. Selecting B then costs two sprites:
    // B gets the selected tint and A returns to the plain one. A had a plain sprite at the start,
    // so the count of two also shows that a look a pin has given up is not kept for later.
    const Step steps[] = {
        {"one place's temperature", [&] { map.updatePin(warmer); }, 1},
        {"a subtitle, which the sprite does not show", [&] { map.updatePin(sameLook); }, 0},
        {"the same pin again", [&] { map.updatePin(sameLook); }, 0},
        {"a selection", [&] { map.updatePins(map.inputs().pins, placeA); }, 1},
        {"another selection, which tints both pins anew",
         [&] { map.updatePins(map.inputs().pins, placeB); }, 2},
        {"a pin the map does not have",
         [&] {
             // The unknown pin gets a new glyph as well as a new id, so if the map took it in, a
             // sprite would be drawn and the count would give it away.
             WeatherMapView::LocationPin stranger = warmer;
             stranger.id = Uuid::random();
             stranger.glyph = "1°";
             map.updatePin(stranger);
         },
         0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const int before = drawn();
        step.change();
        EXPECT_EQ(drawn(), before + step.newSprites);
    }
    // The subtitle cost no sprite but still had to reach the accessible name. The later selection
    // steps passed map.inputs().pins back in, so this also holds only if updatePin stores the new
    // pin in the inputs.
    EXPECT_EQ(map.layers().pins()[1].accessibleName,
              "Ellicottville, Snow showers, has active alerts");
    EXPECT_EQ(map.inputs().pins[1], sameLook);
}

// A ring that crosses itself at every vertex: the smoothing rasteriser takes minutes over it.
TEST_F(WeatherMapViewTests, ARingCrossingItselfEverywhereIsDrawnAsQuicklyAsAPlainOne) {
    show();
    // Each step advances 250 of the 501 vertices, almost half a turn, so every edge runs close to
    // the centre: 0, 250, 500, 249 and so on. As 250 and 501 share no factor, each vertex is
    // visited once. The loop includes index 501, where 501 * 250 % 501 is 0 again, and that closes
    // the ring.
    std::vector<Coordinate> star;
    constexpr int points = 501;
    for (int index = 0; index <= points; ++index) {
        const double angle = 2 * M_PI * ((index * (points / 2)) % points) / points;
        star.push_back({42.75 + 0.6 * std::sin(angle), -78.75 + 0.8 * std::cos(angle)});
    }
    Inputs value = inputs();
    value.pins.clear();
    value.reports.clear();
    value.alertAreas = {area("star", {GeoPolygon{{star}}}, "0000FF")};
    map.setInputs(value);
    ASSERT_TRUE(waitForOutlines());
    // Drawing at a second zoom must meet the time bound too, as the outline is rasterised again
    // for the new scale.
    QKeyEvent zoomIn(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
    QApplication::sendEvent(&map, &zoomIn);
    ASSERT_TRUE(waitForOutlines());
    // The even-odd rule: the star's points are filled, the centre, crossed an even number of
    // times, is not; a click in a point selects the area.
    const QImage image = rendered();
    // Vertex 0 lies at angle 0, that is 0.8 degrees east of the centre. The probe at 0.78 is just
    // inside that point of the star, and it is computed after the zoom.
    const QPoint tip = screenPoint({42.75, -78.75 + 0.78}).toPoint();
    EXPECT_GT(image.pixelColor(tip).blue(), image.pixelColor(tip).red());
    click(screenPoint({42.75, -78.75 + 0.78}));
    EXPECT_EQ(calls.alerts.back(), std::optional<std::string>("star"));
}

TEST_F(WeatherMapViewTests, ReportMarkersFollowTheirIdsOnly) {
    map.setInputs(inputs());
    const auto& reports = map.layers().reports();
    // The report without a position gets no marker.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].title, "Snow at Boston");
    EXPECT_EQ(reports[0].accessibleName, "Storm report: Snow at Boston, 12.0 in");

    // Other texts for the same reports (new units, say) leave the markers as they were.
    reportTitle = "Snowfall at ";
    // The second inputs() makes the same reports, so their ids match those on the map and the new
    // title prefix is not picked up.
    map.setInputs(inputs());
    EXPECT_EQ(map.layers().reports()[0].title, "Snow at Boston");

    Inputs moreReports = inputs();
    // One more id rebuilds the whole list, and now Boston's title is asked for again too. Colden
    // is third in the inputs but second among the markers because the report without a coordinate
    // is skipped. Its event is sleet, which counts as snow.
    moreReports.reports.push_back(report("Colden", Coordinate{42.6445, -78.6853}, "Sleet"));
    map.setInputs(moreReports);
    ASSERT_EQ(map.layers().reports().size(), 2u);
    EXPECT_EQ(map.layers().reports()[0].title, "Snowfall at Boston");
    EXPECT_TRUE(map.layers().reports()[1].isSnow);
}

// At the region's zoom a report a kilometre from Buffalo would cover its balloon, and a second
// report beside Boston's would cover the first: both are hidden, drawn and hit no more, until the
// map is zoomed in far enough to set them apart.
TEST_F(WeatherMapViewTests, ReportsThatWouldCoverAMarkerWaitUntilTheZoomSetsThemApart) {
    show();
    // The two close pairs are each 0.01 degrees of latitude apart. If 600 pixels show at least 2.6
    // degrees, that is 2.3 pixels at most, far less than a marker's size.
    Inputs value = inputs();
    value.reports = {report("Downtown", Coordinate{42.8964, -78.8784}),
                     report("Boston", Coordinate{42.629, -78.7376}),
                     report("North Boston", Coordinate{42.639, -78.7376})};
    map.setInputs(value);
    // The flags follow the order of the reports in the inputs: Downtown, Boston, North Boston.
    const auto crowded = [this] {
        std::vector<bool> flags;
        for (const auto& marker : map.layers().reports()) {
            flags.push_back(marker.isCrowded);
        }
        return flags;
    };
    // Places win over reports, and between two reports the earlier one stays, so Boston is shown
    // and North Boston hidden. The extra parentheses keep the commas in the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(crowded(), (std::vector{true, false, true}));
    // Assistive technologies are told too: after the two zoom buttons and the two places.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&map);
    // Children 0 and 1 are the buttons and 2 and 3 the places, so 4 is Downtown and 5 is Boston. A
    // hidden report keeps its index and is marked invisible instead of being removed, which is why
    // the same index works again after the zoom.
    EXPECT_TRUE(accessible->child(4)->state().invisible);
    EXPECT_FALSE(accessible->child(5)->state().invisible);

    // A click on the hidden report reaches the place under it.
    clickPin({42.8964, -78.8784});
    EXPECT_EQ(calls.locations, std::vector<Uuid>{placeA});
    EXPECT_FALSE(map.calloutReportID());

    // Panning keeps what is hidden; zooming in shows every report again.
    QKeyEvent pan(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&map, &pan);
    EXPECT_EQ(crowded(), (std::vector{true, false, true}));
    for (int step = 0; step < 7; ++step) {
        QKeyEvent zoomIn(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
        QApplication::sendEvent(&map, &zoomIn);
    }
    EXPECT_EQ(crowded(), (std::vector{false, false, false}));
    EXPECT_FALSE(accessible->child(4)->state().invisible);
}

TEST_F(WeatherMapViewTests, OutlinesSkipTwoPointRingsKeepEveryHoleAndPutTheFirstAreaOnTop) {
    Inputs value = inputs();
    // The three rings are an outer square, a real hole and a degenerate hole of two points, which
    // has no area but does not cost the polygon its place.
    const GeoPolygon withHoles{{square(42, -79.5, 43, -78),
                                square(42.2, -79, 42.4, -78.8),
                                {{42.5, -78.5}, {42.6, -78.4}}}};
    // A two-point outer ring cannot enclose anything, so this polygon is dropped together with its
    // valid hole. The second area then contributes just its other polygon, which gives two
    // outlines in all.
    const GeoPolygon twoPointOuter{{{{42, -77}, {43, -77}}, square(42.2, -76.9, 42.4, -76.8)}};
    value.alertAreas = {
        area("first", {withHoles}, "FF0000"),
        area("second", {twoPointOuter, GeoPolygon{{square(41, -80, 44, -77)}}}, "0000FF")};
    value.highlightedAlertID = "second";
    map.setInputs(value);

    const auto& outlines = map.layers().alerts();
    ASSERT_EQ(outlines.size(), 2u);
    // The outlines are listed in painting order, bottom first, which reverses the order of the
    // areas. The highlight does not lift an area: the second one is highlighted and still lies at
    // the bottom.
    EXPECT_EQ(outlines[0].alertID, "second");
    EXPECT_TRUE(outlines[0].isHighlighted);
    EXPECT_EQ(outlines[1].alertID, "first");
    EXPECT_FALSE(outlines[1].isHighlighted);
    // The two-point hole of a drawn polygon stays with it.
    EXPECT_EQ(outlines[1].polygon().rings.size(), 3u);
    EXPECT_EQ(outlines[1].color, QColor::fromRgbF(1, 0, 0));
}

TEST_F(WeatherMapViewTests, ClicksPickTheFirstAreaHoldingThePointOutsideItsHoles) {
    show();
    Inputs value = inputs();
    // Markers take clicks before areas do, so they are removed to leave each click to the areas
    // alone.
    value.pins.clear();
    value.reports.clear();
    value.alertAreas = {area("inner", {GeoPolygon{{square(42.4, -79.2, 43.0, -78.6),
                                                   square(42.6, -79.0, 42.8, -78.8)}}}),
                        area("outer", {GeoPolygon{{square(42.0, -79.6, 43.3, -78.0)}}})};
    // Nothing waits for the workers after this, so the clicks have to be answered from the shapes
    // and not from drawn outlines.
    map.setInputs(value);

    struct Case {
        Coordinate point;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {{42.5, -79.1}, "inner"},      // in the overlap: the first area
        {{42.7, -78.9}, "outer"},      // in the first area's hole
        {{42.1, -78.2}, "outer"},      // only in the second
        {{43.6, -77.6}, std::nullopt}, // open map clears the selection
    };
    for (const auto& c : cases) {
        calls.alerts.clear();
        click(screenPoint(c.point));
        // A click on open map is expected to make one call with no id, which differs from making
        // no call. The size check keeps the two apart.
        ASSERT_EQ(calls.alerts.size(), 1u) << c.point.latitude;
        EXPECT_EQ(calls.alerts[0], c.expected) << c.point.latitude;
    }
}

TEST_F(WeatherMapViewTests, MarkerClicksSelectPlacesEveryTimeAndNoAlert) {
    show();
    Inputs value = inputs();
    // The area covers both markers, balloons included, so an empty alert list shows that a marker
    // click does not fall through to the area beneath.
    value.alertAreas = {area("a", {GeoPolygon{{square(41, -80, 43.5, -77)}}})};
    map.setInputs(value);

    clickPin({42.8864, -78.8784});
    // Clicking a place that was just clicked reports it again; the map does not swallow the
    // repeat.
    clickPin({42.8864, -78.8784});
    EXPECT_EQ(calls.locations, (std::vector<Uuid>{placeA, placeA}));
    EXPECT_TRUE(calls.alerts.empty());

    // A report marker opens its callout; the next click on the map closes it.
    clickPin({42.629, -78.7376});
    ASSERT_TRUE(map.calloutReportID());
    EXPECT_EQ(*map.calloutReportID(), map.layers().reports()[0].id);
    EXPECT_TRUE(calls.alerts.empty());
    // Latitude 43.8 is north of the area's edge at 43.5, so this click both closes the callout and
    // clears the alert selection.
    click(screenPoint({43.8, -77.6}));
    EXPECT_FALSE(map.calloutReportID());
    EXPECT_EQ(calls.alerts, (std::vector<std::optional<std::string>>{std::nullopt}));

    // Escape closes it too.
    clickPin({42.629, -78.7376});
    ASSERT_TRUE(map.calloutReportID());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&map, &escape);
    EXPECT_FALSE(map.calloutReportID());
}

// A report too long for one line of the callout wraps within its width instead of being cut.
TEST(WeatherMapCallout, ALongReportWrapsWithinTheCalloutInsteadOfBeingCut) {
    const QString title = QStringLiteral("14.5 in snow");
    const QString shortLine = QStringLiteral("Buffalo · Wed 9:21 AM · Public");
    const QString longLine =
        QStringLiteral("Orchard Park 2 SSE · Wed 9:21 AM · TRAINED SPOTTER with a long "
                       "remark on how the band settled over the Southtowns");
    const auto oneLine = WeatherMapPainter::calloutLayout(title, shortLine);
    const auto wrapped = WeatherMapPainter::calloutLayout(title, longLine);

    EXPECT_LE(wrapped.size.width(), 320);
    // Requires at least two lines; the one pixel taken off allows for rounding. With a line of 16
    // the wrapped text must be taller than 31.
    EXPECT_GT(wrapped.subtitle.height(), 2 * oneLine.subtitle.height() - 1);
    EXPECT_GE(wrapped.size.height(), wrapped.subtitle.bottom());
    // The whole text fits the rectangle it is drawn in.
    const QRectF needed =
        QFontMetricsF(QGuiApplication::font())
            .boundingRect(QRectF(QPointF(), QSizeF(wrapped.subtitle.width(), 1e6)),
                          Qt::AlignLeft | Qt::TextWordWrap, longLine);
    EXPECT_LE(needed.width(), wrapped.subtitle.width());
    EXPECT_LE(needed.height(), wrapped.subtitle.height());
}

TEST_F(WeatherMapViewTests, DragMovesTheMapWithoutSelecting) {
    show();
    map.setInputs(inputs());
    const MapPoint before = map.camera().center();
    // Showing the map already reports its viewport, and those calls must not count towards the
    // drag.
    calls.viewports.clear();
    const QPointF start(400, 500);
    QMouseEvent press(QEvent::MouseButtonPress, start, map.mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &press);
    // Five moves of 20 pixels make a drag of 100. For a move Qt expects no changed button but the
    // left one among those held, and it is the held one that marks this as a drag.
    for (int step = 1; step <= 5; ++step) {
        const QPointF point = start + QPointF(20 * step, 0);
        QMouseEvent move(QEvent::MouseMove, point, map.mapToGlobal(point), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&map, &move);
    }
    const QPointF end = start + QPointF(100, 0);
    QMouseEvent release(QEvent::MouseButtonRelease, end, map.mapToGlobal(end), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &release);

    // Dragging to the right pulls the map along, so the centre shifts west, and map x grows to the
    // east.
    EXPECT_LT(map.camera().center().x, before.x);
    EXPECT_TRUE(calls.alerts.empty());
    EXPECT_TRUE(calls.locations.empty());
    // One report when the drag ends, not one per step.
    EXPECT_EQ(calls.viewports.size(), 1u);
}

TEST_F(WeatherMapViewTests, RadarOverlayFollowsItsViewportImageAndOpacity) {
    Inputs value = inputs();
    const QImage first = solidImage(Qt::green);
    value.radarViewport = viewportAt(70000000);
    value.radarImage = first;
    value.radarOpacity = 0.7;
    map.setInputs(value);
    ASSERT_TRUE(map.layers().radar());
    EXPECT_EQ(map.layers().radar()->rect.x, 70000000);
    // Images are compared by cache key, which identifies the frame without looking at its pixels.
    EXPECT_EQ(map.layers().radar()->image.cacheKey(), first.cacheKey());
    auto revisions = map.layers().revisions();

    struct Case {
        double opacity;
        double expected;
    };
    // The new opacity is compared with the one in use, and tiny differences are ignored. From 0.7,
    // a step of 0.0005 is dropped and one of 0.002 is taken; from 0.702, another 0.0005 is
    // dropped. Each case depends on the one before it.
    for (const Case& c : {Case{0.7005, 0.7}, Case{0.702, 0.702}, Case{0.7025, 0.702}}) {
        value.radarOpacity = c.opacity;
        map.setInputs(value);
        EXPECT_DOUBLE_EQ(map.layers().radar()->opacity, c.expected) << c.opacity;
    }
    // Even the opacity that was taken changed the existing overlay in place and did not build a
    // new one.
    EXPECT_EQ(map.layers().revisions().radarOverlay, revisions.radarOverlay);

    // A copy of the same image is the same frame; a new frame swaps only the image.
    value.radarImage = QImage(first);
    map.setInputs(value);
    EXPECT_EQ(map.layers().revisions().radarImage, revisions.radarImage);
    const QImage second = solidImage(Qt::yellow);
    value.radarImage = second;
    map.setInputs(value);
    EXPECT_EQ(map.layers().revisions().radarImage, revisions.radarImage + 1);
    EXPECT_EQ(map.layers().revisions().radarOverlay, revisions.radarOverlay);

    // Without a viewport there is no place to draw the image, so the overlay goes although the
    // inputs still hold a frame. When a viewport returns, the overlay is rebuilt with the latest
    // frame, not the first.
    value.radarViewport.reset();
    map.setInputs(value);
    EXPECT_FALSE(map.layers().radar());

    value.radarViewport = viewportAt(71000000);
    map.setInputs(value);
    ASSERT_TRUE(map.layers().radar());
    EXPECT_EQ(map.layers().radar()->rect.x, 71000000);
    EXPECT_EQ(map.layers().radar()->image.cacheKey(), second.cacheKey());
}

TEST_F(WeatherMapViewTests, RadarImageLiesBelowTheAlertOutlines) {
    show();
    Inputs value = radarOverTheView();
    value.alertAreas = {area("a", {GeoPolygon{{square(42.3, -79.3, 43.2, -78.2)}}}, "0000FF")};
    map.setInputs(value);

    ASSERT_TRUE(waitForOutlines());
    const QImage image = rendered();
    const QPoint inside = screenPoint({42.75, -78.75}).toPoint();
    // This point is outside the area but under the radar, so its pure green proves that the radar
    // is opaque and that the tint inside comes from the outline.
    const QPoint outside = screenPoint({41.8, -80.2}).toPoint();
    EXPECT_EQ(image.pixelColor(outside), QColor(0, 255, 0));
    // The outline's fill tints the radar beneath it.
    const QColor tinted = image.pixelColor(inside);
    // Some blue added and some green lost means the fill is translucent and on top. Radar painted
    // above it would leave pure green.
    EXPECT_GT(tinted.blue(), 20);
    EXPECT_LT(tinted.green(), 240);
}

TEST_F(WeatherMapViewTests, OutlinesFollowAZoomOnceTheWorkerHasDrawnThem) {
    show();
    Inputs value = inputs();
    value.pins.clear();
    value.reports.clear();
    value.alertAreas = {area("a", {GeoPolygon{{square(42.70, -78.80, 42.80, -78.70)}}}, "0000FF")};
    map.setInputs(value);
    rendered();
    // The blue fill shows as more blue than red; the base map is warmer.
    const auto isTinted = [this](const QImage& image, const Coordinate& c) {
        const QColor color = image.pixelColor(screenPoint(c).toPoint());
        return color.blue() > color.red();
    };
    map.setFocus();
    for (int step = 0; step < 3; ++step) {
        QKeyEvent zoomIn(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier);
        QApplication::sendEvent(&map, &zoomIn);
        // Painting after every key press requests outlines for each zoom on the way, so the last
        // frame also shows that a drawing for an earlier zoom does not end up in place of the
        // final one.
        rendered();
    }
    ASSERT_TRUE(waitForOutlines());
    const QImage image = rendered();
    EXPECT_FALSE(map.isDrawingInBackground());
    // At the new zoom the fill lies inside the area's corners and nowhere beyond them.
    EXPECT_TRUE(isTinted(image, {42.71, -78.79}));
    EXPECT_TRUE(isTinted(image, {42.79, -78.71}));
    EXPECT_FALSE(isTinted(image, {42.69, -78.81}));
    EXPECT_FALSE(isTinted(image, {42.81, -78.69}));
}

// The first frame of a new zoom shows what was drawn, scaled; the base map and the radar image
// are drawn sharp again on workers, and the frame after that shows them.
TEST_F(WeatherMapViewTests, AZoomFirstScalesWhatIsDrawnThenWorkersDrawItSharp) {
    show();
    Inputs value = radarOverTheView();
    map.setInputs(value);
    ASSERT_TRUE(waitForOutlines());
    const QPoint centre = map.rect().center();
    EXPECT_EQ(rendered().pixelColor(centre), QColor(0, 255, 0));

    QKeyEvent zoomOut(QEvent::KeyPress, Qt::Key_Minus, Qt::NoModifier);
    QApplication::sendEvent(&map, &zoomOut);
    const QImage first = rendered();
    // The workers were started by the paint just above. Checking here, before any wait, shows that
    // the frame did not hold up for them.
    EXPECT_TRUE(map.isDrawingInBackground());
    // The radar, now half as large on screen, is already in place.
    EXPECT_EQ(first.pixelColor(centre), QColor(0, 255, 0));
    // The north-west corner of the radar's old rectangle, then 20 pixels further up and left. With
    // the view halved about its centre, the 800 by 600 radar spans 200 to 600 and 150 to 450, so
    // the probe falls near (180, 130), outside it.
    const QPoint beyondRadar =
        screenPoint(MapProjection::coordinate({value.radarViewport->x, value.radarViewport->y}))
            .toPoint() -
        QPoint(20, 20);
    ASSERT_TRUE(waitForOutlines());
    const QImage sharp = rendered();
    EXPECT_EQ(sharp.pixelColor(centre), QColor(0, 255, 0));
    EXPECT_NE(sharp.pixelColor(beyondRadar), QColor(0, 255, 0));
}

// Zoomed in and straight back out, the map shows what it had drawn, and no worker's image for the
// zoom it left replaces it later.
TEST_F(WeatherMapViewTests, AZoomUndoneAtOnceLeavesNothingToDraw) {
    show();
    Inputs value = radarOverTheView();
    value.alertAreas = {area("a", {GeoPolygon{{square(42.3, -79.3, 43.2, -78.2)}}}, "0000FF")};
    map.setInputs(value);
    ASSERT_TRUE(waitForOutlines());
    const QImage before = rendered();
    for (const Qt::Key key : {Qt::Key_Plus, Qt::Key_Minus}) {
        QKeyEvent zoom(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&map, &zoom);
        // The paint at the zoomed-in level matters: it is what could start a worker whose result
        // would arrive after the map is back at the old zoom.
        rendered();
    }
    // There is no wait before this check: returning to the old zoom has to reuse the finished
    // drawings at once, and the next frame must match the earlier one pixel for pixel.
    EXPECT_FALSE(map.isDrawingInBackground());
    EXPECT_EQ(rendered(), before);
}

TEST_F(WeatherMapViewTests, ViewportReportsThePixelSizeForTheScreen) {
    struct Case {
        int width;
        int height;
        std::optional<std::pair<int, int>> expected;
    };
    // Not shown, the map counts two pixels per point.
    const Case cases[] = {
        {1200, 900, std::pair{1800, 1350}},
        {800, 600, std::pair{1600, 1200}},
        {600, 1000, std::pair{1080, 1800}},
        {11, 300, std::pair{22, 600}},
        {10, 300, std::nullopt},
        {300, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        WeatherMapView hidden(nullptr);
        std::vector<Viewport> reported;
        Inputs value;
        value.onViewportChange = [&](const Viewport& v) { reported.push_back(v); };
        hidden.setInputs(value);
        // A widget is not resized below its minimum size, so the minimum is lifted to let the tiny
        // cases take effect.
        hidden.setMinimumSize(0, 0);
        hidden.resize(c.width, c.height);
        hidden.reportViewport();
        if (!c.expected) {
            EXPECT_TRUE(reported.empty()) << c.width << " x " << c.height;
            continue;
        }
        ASSERT_EQ(reported.size(), 1u) << c.width;
        EXPECT_EQ(reported[0].pixelWidth, c.expected->first) << c.width;
        EXPECT_EQ(reported[0].pixelHeight, c.expected->second) << c.width;
    }
}

// In a window that is not shown yet (the main window behind the first sheet) the map counts the
// pixels of its screen, not two per point.
TEST_F(WeatherMapViewTests, ViewportInAWindowNotYetShownCountsTheScreensPixels) {
    QWidget window;
    // The window owns the map as its child and deletes it. Having a parent is also what sets this
    // case apart from the test above, where the map has no window to take a screen from.
    auto* inWindow = new WeatherMapView(&window);
    std::vector<Viewport> reported;
    Inputs value;
    value.onViewportChange = [&](const Viewport& v) { reported.push_back(v); };
    inWindow->setInputs(value);
    inWindow->setMinimumSize(0, 0);
    inWindow->resize(800, 600);
    // Drops whatever the setup may have reported, so that the single call below is the one asked
    // for.
    reported.clear();
    inWindow->reportViewport();
    ASSERT_EQ(reported.size(), 1u);
    const qreal ratio = window.screen()->devicePixelRatio();
    EXPECT_EQ(reported[0].pixelWidth, qRound(800 * ratio));
    EXPECT_EQ(reported[0].pixelHeight, qRound(600 * ratio));
}

TEST_F(WeatherMapViewTests, ViewportIsTheVisibleRectangleWithItsMercatorBox) {
    // The callback has to be in place before the map is shown, or the report made on showing would
    // be missed.
    map.setInputs(inputs());
    show(1200, 900);
    ASSERT_FALSE(calls.viewports.empty());
    const Viewport& viewport = calls.viewports.back();
    const MapRect visible = map.camera().visibleMapRect();
    EXPECT_EQ(viewport.x, visible.x);
    EXPECT_EQ(viewport.y, visible.y);
    EXPECT_EQ(viewport.width, visible.width);
    EXPECT_EQ(viewport.height, visible.height);
    // Map y grows southwards, so the south-west corner takes the largest y and the north-east
    // corner the smallest.
    const MercatorBox box(MapProjection::coordinate({visible.x, visible.maxY()}),
                          MapProjection::coordinate({visible.maxX(), visible.y}));
    EXPECT_EQ(viewport.box, box);
    // Shown offscreen, one pixel per point.
    EXPECT_EQ(viewport.pixelWidth, qRound(1200 * map.devicePixelRatioF()));
    EXPECT_EQ(viewport.pixelHeight, qRound(900 * map.devicePixelRatioF()));
}

TEST_F(WeatherMapViewTests, MapOpensOnWesternNewYork) {
    show(1200, 900);
    const MapRect visible = map.camera().visibleMapRect();
    const Coordinate northWest = MapProjection::coordinate({visible.x, visible.y});
    const Coordinate southEast = MapProjection::coordinate({visible.maxX(), visible.maxY()});
    // The view must hold at least 1.3 degrees north and south and 1.7 east and west of the centre:
    // latitudes 41.45 to 44.05 and longitudes -80.45 to -77.05. The checks are one-sided because a
    // window of other proportions shows more along one axis.
    EXPECT_GE(northWest.latitude, 42.75 + 1.3 - 1e-9);
    EXPECT_LE(southEast.latitude, 42.75 - 1.3 + 1e-9);
    EXPECT_LE(northWest.longitude, -78.75 - 1.7 + 1e-9);
    EXPECT_GE(southEast.longitude, -78.75 + 1.7 - 1e-9);
}

TEST_F(WeatherMapViewTests, EachNewFocusTokenMovesTheMapOnce) {
    show();
    Inputs value = inputs();
    // With reduced motion the map jumps within setInputs, so the centre can be checked straight
    // away.
    value.reduceMotion = true;
    const Coordinate rochester{43.1566, -77.6088};
    value.focus = AppModel::MapFocus{rochester, 0.9, Uuid::random()};
    map.setInputs(value);
    const auto centreOf = [this] { return MapProjection::coordinate(map.camera().center()); };
    EXPECT_NEAR(centreOf().latitude, rochester.latitude, 1e-9);
    EXPECT_FALSE(map.isMoving());

    // The user pans away; the same request does not bring the map back.
    map.setFocus();
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    QApplication::sendEvent(&map, &left);
    const MapPoint panned = map.camera().center();
    map.setInputs(value);
    EXPECT_EQ(map.camera().center(), panned);

    // A new token for the same place does.
    value.focus->token = Uuid::random();
    map.setInputs(value);
    EXPECT_NEAR(centreOf().longitude, rochester.longitude, 1e-9);
}

TEST_F(WeatherMapViewTests, FocusMoveIsAnimatedUnlessMotionIsReduced) {
    show();
    Inputs value = inputs();
    const Coordinate rochester{43.1566, -77.6088};
    value.focus = AppModel::MapFocus{rochester, 0.9, Uuid::random()};
    map.setInputs(value);
    EXPECT_TRUE(map.isMoving());
    // The map starts near longitude -78.75, more than a degree from the target, so right after the
    // call it must still be well short of it.
    EXPECT_GT(
        std::abs(MapProjection::coordinate(map.camera().center()).longitude - rochester.longitude),
        0.1);
    calls.viewports.clear();

    QElapsedTimer guard;
    guard.start();
    // The animation needs the event loop to advance. The ten-second bound turns a move that never
    // ends into a failed check instead of a hang.
    while (map.isMoving() && guard.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_FALSE(map.isMoving());
    EXPECT_NEAR(MapProjection::coordinate(map.camera().center()).longitude, rochester.longitude,
                1e-9);
    // The region is reported once the move has ended.
    EXPECT_EQ(calls.viewports.size(), 1u);
}

TEST_F(WeatherMapViewTests, FocusAskedBeforeTheMapShowsIsWhereItOpens) {
    Inputs value = inputs();
    const Coordinate rochester{43.1566, -77.6088};
    value.focus = AppModel::MapFocus{rochester, 0.9, Uuid::random()};
    // The map is not visible yet, so there is no move to animate, and the request is kept for the
    // size the map gets when it is shown.
    map.setInputs(value);
    EXPECT_FALSE(map.isMoving());
    show(1200, 900);
    const MapRect visible = map.camera().visibleMapRect();
    const Coordinate northWest = MapProjection::coordinate({visible.x, visible.y});
    const Coordinate southEast = MapProjection::coordinate({visible.maxX(), visible.maxY()});
    EXPECT_NEAR(MapProjection::coordinate(map.camera().center()).longitude, rochester.longitude,
                1e-9);
    // The focus span, not Western New York's.
    EXPECT_LT(northWest.latitude - southEast.latitude, 1.5);
    EXPECT_GE(northWest.latitude, rochester.latitude + 0.45 - 1e-9);
}

// No inputs are set, so the name and description have to be in place from construction.
TEST_F(WeatherMapViewTests, MapIsNamedForAssistiveTechnologies) {
    EXPECT_EQ(map.accessibleName(), "Weather map");
    EXPECT_EQ(map.accessibleDescription(),
              "Shows radar, official alert areas, your locations and storm reports. Use the "
              "controls below the map for radar playback.");
}

} // namespace
} // namespace velmora
