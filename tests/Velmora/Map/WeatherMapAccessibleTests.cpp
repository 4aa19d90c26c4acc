/*
 * Reads and operates the weather map through Qt's accessibility interfaces, the way a screen
 * reader does. The map is given pins and reports through setInputs(), and its children are then
 * looked up by index: the two zoom buttons, the pins and the reports, each group in the order of
 * the inputs. Changed inputs replace the markers, but an old interface can still be read until the
 * event loop runs, so the tests check it before draining events and look it up only by its id
 * afterwards.
 */
#include "Velmora/Map/MapProjection.h"
#include "Velmora/Map/WeatherMapLayers.h"
#include "Velmora/Map/WeatherMapView.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace velmora {
namespace {

using Inputs = WeatherMapView::Inputs;
using LocationPin = WeatherMapView::LocationPin;

const Uuid placeA = *Uuid::fromString("00000000-0000-4000-8000-00000000000A");
const Uuid placeB = *Uuid::fromString("00000000-0000-4000-8000-00000000000B");
const Uuid placeC = *Uuid::fromString("00000000-0000-4000-8000-00000000000C");

const Coordinate buffalo{42.8864, -78.8784};
// Far east of the map as it opens.
const Coordinate albany{42.6526, -73.7562};

// The time and the office are the same for all reports; only the values the labels and positions
// depend on vary.
StormReport report(std::string location, Coordinate coordinate, std::string event) {
    StormReport r;
    r.time = Date(790000000);
    r.event = std::move(event);
    r.location = std::move(location);
    r.coordinate = coordinate;
    r.office = "BUF";
    return r;
}

// What a screen reader would learn about a child. The defaulted comparison lets whole lists be
// checked at once, order included.
struct Child {
    QAccessible::Role role;
    QString name;

    bool operator==(const Child&) const = default;
};

// GoogleTest finds this by its name and argument type, and uses it to print readable children when
// a comparison fails.
void PrintTo(const Child& child, std::ostream* out) {
    *out << child.role << " \"" << child.name.toStdString() << "\"";
}

class WeatherMapAccessibleTests : public ::testing::Test {
protected:
    // Each call builds an equal set anew, which the test for unchanged inputs relies on. Buffalo
    // has a subtitle and no alerts; Ellicottville has alerts and no subtitle.
    Inputs inputs() {
        Inputs value;
        value.pins = {{placeA, buffalo, "Buffalo", "28°", "Erie County", false},
                      {placeB, {42.2748, -78.672}, "Ellicottville", "21°", std::nullopt, true}};
        value.reports = {report("Boston", {42.629, -78.7376}, "Heavy Snow"),
                         report("Lockport", {43.1706, -78.6903}, "Tstm Wnd Dmg")};
        // The pair gives the two parts of a report's label, which the map joins as "Storm report:
        // Heavy Snow at Boston, Tue 7:00 AM".
        value.reportText = [](const StormReport& r) {
            return std::pair{r.event + " at " + r.location, std::string("Tue 7:00 AM")};
        };
        value.onSelectLocation = [this](const Uuid& id) { selected.push_back(id); };
        return value;
    }

    void show() {
        map.resize(800, 600);
        map.show();
        test::drainEvents();
    }

    // Qt caches the interface of an object, so repeated calls return the same one while the map
    // lives.
    QAccessibleInterface* accessible() { return QAccessible::queryAccessibleInterface(&map); }

    // Besides collecting the children, this checks that each one leads back to its parent and its
    // own index. A missing child is reported and left out, so the comparison of the lists fails as
    // well.
    std::vector<Child> children() {
        std::vector<Child> result;
        QAccessibleInterface* parent = accessible();
        for (int index = 0; index < parent->childCount(); ++index) {
            QAccessibleInterface* child = parent->child(index);
            EXPECT_NE(child, nullptr) << index;
            if (child != nullptr) {
                EXPECT_EQ(parent->indexOfChild(child), index);
                EXPECT_EQ(child->parent(), parent);
                result.push_back({child->role(), child->text(QAccessible::Name)});
            }
        }
        return result;
    }

    // The interface of the first saved-place marker; the zoom buttons come first.
    QAccessibleInterface* firstPlace() { return accessible()->child(2); }

    // Declared before the map, so it is destroyed after it: the map's callback writes here.
    std::vector<Uuid> selected;
    WeatherMapView map{nullptr};
};

TEST_F(WeatherMapAccessibleTests, MapIsNamedAndEachMarkerIsAChildNamedByItsLabel) {
    Inputs value = inputs();
    // Albany lies outside the visible part of the map and must still be listed. Its empty subtitle
    // has to read the same as Ellicottville's missing one.
    value.pins.push_back({placeC, albany, "Albany", "30°", "", true});
    map.setInputs(value);

    QAccessibleInterface* parent = accessible();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->text(QAccessible::Name), "Weather map");
    EXPECT_EQ(parent->text(QAccessible::Description),
              "Shows radar, official alert areas, your locations and storm reports. Use the "
              "controls below the map for radar playback.");
    const std::vector<Child> expected = {
        {QAccessible::Button, "Zoom In"},
        {QAccessible::Button, "Zoom Out"},
        {QAccessible::Button, "Buffalo, Erie County"},
        // No subtitle reads as an empty one.
        {QAccessible::Button, "Ellicottville, , has active alerts"},
        {QAccessible::Button, "Albany, , has active alerts"},
        {QAccessible::StaticText, "Storm report: Heavy Snow at Boston, Tue 7:00 AM"},
        {QAccessible::StaticText, "Storm report: Tstm Wnd Dmg at Lockport, Tue 7:00 AM"},
    };
    EXPECT_EQ(children(), expected);
    // Only the saved places do something when pressed.
    EXPECT_NE(parent->child(2)->actionInterface(), nullptr);
    // Index 5 is the first report, after two zoom buttons and three pins.
    EXPECT_EQ(parent->child(5)->actionInterface(), nullptr);
}

TEST_F(WeatherMapAccessibleTests, ChildrenFollowAChangeOfPinsAndOldOnesGoAway) {
    map.setInputs(inputs());
    QAccessibleInterface* buffaloMarker = firstPlace();
    ASSERT_TRUE(buffaloMarker->isValid());
    // Kept because the id can still be looked up after the interface is gone, when the pointer
    // can't be used any more.
    const QAccessible::Id buffaloID = QAccessible::uniqueId(buffaloMarker);
    // Two zoom buttons, two pins and two reports.
    EXPECT_EQ(accessible()->childCount(), 2 + 2 + 2);

    // Equal inputs keep the markers and their interfaces.
    map.setInputs(inputs());
    EXPECT_EQ(firstPlace(), buffaloMarker);

    // Buffalo leaves the front and returns at the end with another temperature, behind Albany. The
    // same place id must not bring its old marker back, and the children have to follow the new
    // order.
    Inputs value = inputs();
    value.pins.erase(value.pins.begin());
    value.pins.push_back({placeC, albany, "Albany", "30°", "Albany County", false});
    value.pins.push_back({placeA, buffalo, "Buffalo", "27°", "Erie County", false});
    map.setInputs(value);
    EXPECT_EQ(accessible()->childCount(), 2 + 3 + 2);
    // The old marker's interface is no longer a child, and reads as nothing.
    EXPECT_FALSE(buffaloMarker->isValid());
    EXPECT_EQ(buffaloMarker->text(QAccessible::Name), "");
    EXPECT_TRUE(buffaloMarker->state().invalid);
    EXPECT_EQ(accessible()->indexOfChild(buffaloMarker), -1);
    const std::vector<Child> expected = {
        {QAccessible::Button, "Zoom In"},
        {QAccessible::Button, "Zoom Out"},
        {QAccessible::Button, "Ellicottville, , has active alerts"},
        {QAccessible::Button, "Albany, Albany County"},
        {QAccessible::Button, "Buffalo, Erie County"},
        {QAccessible::StaticText, "Storm report: Heavy Snow at Boston, Tue 7:00 AM"},
        {QAccessible::StaticText, "Storm report: Tstm Wnd Dmg at Lockport, Tue 7:00 AM"},
    };
    EXPECT_EQ(children(), expected);
    EXPECT_NE(firstPlace(), buffaloMarker);

    // Once the event loop runs again, Qt's cache no longer holds the old interface.
    test::drainEvents();
    // The old interface may have been deleted by now, so only the id is used and buffaloMarker is
    // not touched again.
    EXPECT_EQ(QAccessible::accessibleInterface(buffaloID), nullptr);

    value.pins.clear();
    value.reports.clear();
    map.setInputs(value);
    // The zoom buttons don't depend on the inputs and remain, so index 2 is the first one past the
    // end.
    EXPECT_EQ(accessible()->childCount(), 2);
    EXPECT_EQ(accessible()->child(2), nullptr);
}

TEST_F(WeatherMapAccessibleTests, MarkerRectanglesAreTheirBalloonsOnScreen) {
    Inputs value = inputs();
    value.pins.push_back({placeC, albany, "Albany", "30°", "Albany County", false});
    map.setInputs(value);
    show();
    // Accessible rectangles are in screen coordinates, so the map's own rectangle is moved there
    // before they are compared.
    const QRect mapRect(map.mapToGlobal(QPoint(0, 0)), map.size());
    QAccessibleInterface* parent = accessible();
    for (int index = 2; index < parent->childCount(); ++index) {
        QAccessibleInterface* child = parent->child(index);
        const QRect rect = child->rect();
        SCOPED_TRACE(child->text(QAccessible::Name).toStdString());
        EXPECT_FALSE(rect.isEmpty());
        // Albany's marker keeps a rectangle of some size outside the map and is marked as
        // offscreen. The hit test further down applies only to markers in view.
        if (child->text(QAccessible::Name).startsWith("Albany")) {
            EXPECT_FALSE(mapRect.intersects(rect));
            EXPECT_TRUE(child->state().offscreen);
            continue;
        }
        EXPECT_TRUE(mapRect.contains(rect));
        EXPECT_FALSE(child->state().offscreen);
        EXPECT_FALSE(child->state().invisible);
        // The point a click would hit finds the marker again.
        EXPECT_EQ(parent->childAt(rect.center().x(), rect.center().y()), child);
    }
    // Buffalo's balloon stands above its coordinate.
    const QPointF anchor = map.camera().screenPoint(MapProjection::mapPoint(buffalo));
    // Moved back into the map's coordinates, because the anchor is given in those.
    const QRect buffaloRect = firstPlace()->rect().translated(-map.mapToGlobal(QPoint(0, 0)));
    // The extra pixel allows for rounding the anchor to whole pixels.
    EXPECT_LT(buffaloRect.bottom(), anchor.y() + 1);
    EXPECT_TRUE(buffaloRect.left() < anchor.x() && anchor.x() < buffaloRect.right());
    // Open map is no child; the zoom buttons above the markers are.
    const QPoint openMap = map.mapToGlobal(QPoint(5, 590));
    EXPECT_EQ(parent->childAt(openMap.x(), openMap.y()), nullptr);
    // This works out to (773, 65), near the top right corner of the map.
    const QPoint zoomIn = map.mapToGlobal(QPoint(800 - 12 - 15, 12 + 30 + 8 + 15));
    QAccessibleInterface* zoomButton = parent->childAt(zoomIn.x(), zoomIn.y());
    ASSERT_NE(zoomButton, nullptr);
    EXPECT_EQ(zoomButton->text(QAccessible::Name), "Zoom In");
}

TEST_F(WeatherMapAccessibleTests, PressingAPlaceMarkerSelectsThePlaceEveryTime) {
    Inputs value = inputs();
    // As the map page does: the selection comes back as new inputs, which rebuild every marker.
    value.onSelectLocation = [this](const Uuid& id) {
        selected.push_back(id);
        // The fresh inputs carry the fixture's plain callback, which only records the id. The
        // second press below is therefore recorded without another rebuild.
        Inputs next = inputs();
        next.selectedLocationID = id;
        map.setInputs(next);
    };
    map.setInputs(value);
    // Index 3 is the second pin, after the two zoom buttons and Buffalo.
    QAccessibleInterface* ellicottville = accessible()->child(3);
    QAccessibleActionInterface* action = ellicottville->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});

    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected, std::vector<Uuid>{placeB});
    EXPECT_EQ(map.inputs().selectedLocationID, placeB);
    // The pressed interface outlived the rebuild; it now stands for no marker and does nothing.
    EXPECT_FALSE(ellicottville->isValid());
    // The old action can still be called only because no events have run since the rebuild.
    // Draining them is left to the end of the test.
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected.size(), 1u);

    // Fetched again from the map, since the rebuild put a new marker at this index.
    accessible()->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(selected, (std::vector<Uuid>{placeB, placeB}));
    // Other actions do nothing.
    accessible()->child(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(selected.size(), 2u);
    test::drainEvents();
}

TEST_F(WeatherMapAccessibleTests, MarkerInterfacesGoWithTheMap) {
    // Made on the heap so that the test itself decides when the map is destroyed.
    auto* other = new WeatherMapView(nullptr);
    other->setInputs(inputs());
    QAccessibleInterface* marker = QAccessible::queryAccessibleInterface(other)->child(2);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->text(QAccessible::Name), "Buffalo, Erie County");
    // The id is taken before the map is deleted, as the marker pointer is no longer valid
    // afterwards. Asking for it also makes sure that Qt's cache knows the interface.
    const QAccessible::Id id = QAccessible::uniqueId(marker);
    delete other;
    EXPECT_EQ(QAccessible::accessibleInterface(id), nullptr);
}

} // namespace
} // namespace velmora
