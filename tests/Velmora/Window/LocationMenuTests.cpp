/*
 * Builds the menu of a saved place over a model from the test harness, triggers its actions and
 * reads the effect back from the model. The places have to be saved before the model starts, which
 * start() takes care of. Actions are looked up by object name, so apart from the tests on titles
 * nothing here depends on the wording, and names() shows the order of places after each step.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Window/LocationMenu.h"

#include <QAction>
#include <QKeySequence>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

class LocationMenuTests : public testing::Test {
protected:
    test::AppModelHarness harness;
    SavedLocation a = test::savedPlace("Buffalo", {42.8864, -78.8784});
    SavedLocation b = test::savedPlace("Orchard Park", {42.7676, -78.7439});
    SavedLocation c = test::savedPlace("Rochester", {43.1566, -77.6088});

    AppModel& start(const std::vector<SavedLocation>& places) {
        harness.saveLocations(places);
        return harness.startModel();
    }
    // Gives null when no action has that name.
    static QAction* item(const LocationMenu& menu, const char* name) {
        return menu.findChild<QAction*>(name);
    }
    // Asks the model afresh on each call, so it reflects whatever the last trigger did.
    std::vector<std::string> names() {
        std::vector<std::string> list;
        for (const SavedLocation& place : harness.model().locations()) {
            list.push_back(place.name);
        }
        return list;
    }
};

TEST_F(LocationMenuTests, ItemsComeInOrderWithTheirTitles) {
    AppModel& model = start({a, b});
    const LocationMenu menu(model, b);
    std::vector<std::string> titles;
    for (const QAction* action : menu.actions()) {
        // A separator has no title to compare, so a marker stands in its place and pins the
        // grouping too.
        titles.push_back(action->isSeparator() ? "--" : action->text().toStdString());
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Show on Map", "Rename\u2026", "Refresh", "--", "Move Up",
                                        "Move Down", "--", "Remove \u201COrchard Park\u201D"}));
}

TEST_F(LocationMenuTests, MovingIsEnabledOnlyWhereThereIsRoom) {
    struct Case {
        const char* name;
        std::vector<SavedLocation> places;
        SavedLocation place;
        bool up;
        bool down;
    };
    const Case cases[] = {
        {"the only place", {a}, a, false, false},
        {"the first of three", {a, b, c}, a, false, true},
        {"the middle one", {a, b, c}, b, true, true},
        {"the last one", {a, b, c}, c, true, false},
    };
    // This `c` hides the fixture's place of the same name; in the table above, `c` still means
    // Rochester.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A harness per case keeps the places of one case out of the next. Declared before the
        // menu, it also outlives it.
        test::AppModelHarness own;
        own.saveLocations(c.places);
        const LocationMenu menu(own.startModel(), c.place);
        EXPECT_EQ(item(menu, "moveUp")->isEnabled(), c.up);
        EXPECT_EQ(item(menu, "moveDown")->isEnabled(), c.down);
        // These actions do not depend on the position in the list, so they stay enabled even for
        // the only place.
        for (const char* always : {"showOnMap", "rename", "refresh", "remove"}) {
            EXPECT_TRUE(item(menu, always)->isEnabled()) << always;
        }
    }
}

TEST_F(LocationMenuTests, ShowOnMapTurnsToTheMapAndCentresIt) {
    AppModel& model = start({a, b});
    // Starting on another section makes the turn to the map a real change. The inspector starts
    // closed and has to stay closed.
    model.setSection(AppModel::Section::alerts);
    model.setShowInspector(false);
    LocationMenu menu(model, b);
    item(menu, "showOnMap")->trigger();
    EXPECT_EQ(model.section(), AppModel::Section::map);
    EXPECT_EQ(model.selectedLocationID(), b.id);
    ASSERT_TRUE(model.mapFocus().has_value());
    EXPECT_EQ(model.mapFocus()->center, b.coordinate);
    EXPECT_EQ(model.mapFocus()->spanDegrees, 0.9);
    EXPECT_FALSE(model.showInspector());

    // Asking again for the same place gives the same centre and span, so only a new token tells
    // the second request from the first.
    const Uuid firstToken = model.mapFocus()->token;
    item(menu, "showOnMap")->trigger();
    EXPECT_NE(model.mapFocus()->token, firstToken);
}

TEST_F(LocationMenuTests, RenameRefreshMoveAndRemoveActOnThePlace) {
    AppModel& model = start({a, b, c});
    LocationMenu menu(model, b);
    item(menu, "rename")->trigger();
    // The trigger only marks the place as being renamed; its name is unchanged, as the lists below
    // show.
    EXPECT_EQ(model.renamingLocation(), b);

    // Starting the model may have made requests already, so the wait is for one more than the
    // count taken here.
    const std::size_t pointRequests = harness.live.forecasts->points.callCount();
    item(menu, "refresh")->trigger();
    EXPECT_TRUE(harness.live.forecasts->points.waitForCalls(pointRequests + 1));

    // The same menu object serves all the steps, so each action must find the place where it is
    // now: down takes it from index 1 to 2, up brings it back to 1.
    item(menu, "moveDown")->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"Buffalo", "Rochester", "Orchard Park"}));
    item(menu, "moveUp")->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"Buffalo", "Orchard Park", "Rochester"}));

    item(menu, "remove")->trigger();
    EXPECT_EQ(names(), (std::vector<std::string>{"Buffalo", "Rochester"}));
}

TEST_F(LocationMenuTests, RemovingTheOnlySelectedPlaceLeavesNoSelection) {
    AppModel& model = start({a});
    // The model selects its only place by itself; without that selection the last check would
    // prove nothing.
    ASSERT_EQ(model.selectedLocationID(), a.id);
    LocationMenu menu(model, a);
    item(menu, "remove")->trigger();
    EXPECT_TRUE(model.locations().empty());
    EXPECT_FALSE(model.selectedLocationID().has_value());
}

TEST_F(LocationMenuTests, AnAmpersandInTheNameIsShownAndIsNoMnemonic) {
    const SavedLocation inn = test::savedPlace("B&B Inn", {42.9, -78.9});
    AppModel& model = start({inn});
    const LocationMenu menu(model, inn);

    const QAction* remove = item(menu, "remove");
    ASSERT_NE(remove, nullptr);
    // Qt takes a single & in an action's text as the mark of a mnemonic and && as a literal
    // ampersand. Undoubled, "B&B Inn" would lose the sign and answer to Alt+B.
    EXPECT_EQ(remove->text(), QStringLiteral("Remove \u201CB&&B Inn\u201D"));
    EXPECT_TRUE(QKeySequence::mnemonic(remove->text()).isEmpty());
}

} // namespace
} // namespace velmora
