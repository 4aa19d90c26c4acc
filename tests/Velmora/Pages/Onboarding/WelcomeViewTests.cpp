/*
 * Works the welcome sheet as a user would, clicking tiles and buttons found by object name, and
 * then reads the outcome from the AppModel. The harness starts a settled model on fake services
 * and the view is built on top of it. Adding places looks up a point for each, so a test sets the
 * answers for those lookups first, clicks, and waits until the view is no longer busy. One test
 * leaves the lookup unanswered to see the busy state.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Pages/Onboarding/QuickPickTile.h"
#include "Velmora/Pages/Onboarding/WelcomeView.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/PlaceNames.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::settleUntil;

// These must equal the coordinates the view looks up to the last digit, since they are compared
// with ==.
const Coordinate buffaloPlace{42.8864, -78.8784};
const Coordinate amherstPlace{42.9784, -78.7998};

class WelcomeViewTests : public ::testing::Test {
protected:
    void SetUp() override {
        harness.startSettled();
        view = std::make_unique<WelcomeView>(model());
    }
    AppModel& model() { return harness.model(); }

    // Point lookups fail for the given places and succeed for the others.
    static void answerPoints(test::FakeServices& services, std::vector<Coordinate> failing) {
        // The list of failing places is copied into the answer, which is still called after this
        // function has returned.
        services.forecasts->points.answerAll([failing](const Coordinate& at) {
            if (std::find(failing.begin(), failing.end(), at) != failing.end()) {
                throw WeatherError::http(503);
            }
            return test::fetched(test::pointOf("BUF"));
        });
    }
    // The name must match the tile's object name exactly; findChild gives null for an unknown one.
    void click(const char* tile) { view->findChild<QuickPickTile*>(tile)->click(); }
    QPushButton* button(const char* name) const { return view->findChild<QPushButton*>(name); }
    QString addTitle() const { return button("addButton")->text(); }
    void addAndWait() {
        button("addButton")->click();
        // A failed assertion here ends only this helper, so the calling test still runs its own
        // checks.
        ASSERT_TRUE(settleUntil(harness, [&] { return !view->isBusy(); }));
    }

    test::AppModelHarness harness;
    // Declared after the harness so that it is destroyed first, while the model it was given still
    // exists.
    std::unique_ptr<WelcomeView> view;
};

TEST_F(WelcomeViewTests, BuffaloIsPickedFirstAndTheButtonCountsThePicks) {
    ASSERT_TRUE(model().showWelcome());
    EXPECT_TRUE(view->findChild<QuickPickTile*>("Buffalo")->isChecked());
    EXPECT_EQ(addTitle(), QStringLiteral("Add 1 Place"));
    click("Amherst");
    EXPECT_EQ(addTitle(), QStringLiteral("Add 2 Places"));
    // Clicking a picked tile drops it again. With Buffalo dropped as well the count goes from two
    // to zero, and the title becomes "Skip" instead of "Add 0 Places".
    click("Amherst");
    click("Buffalo");
    EXPECT_EQ(addTitle(), QStringLiteral("Skip"));
    EXPECT_FALSE(view->findChild<QuickPickTile*>("Buffalo")->isChecked());
    EXPECT_EQ(WelcomeView::addTitle(3), QStringLiteral("Add 3 Places"));
}

TEST_F(WelcomeViewTests, PicksAreAddedInListOrderWithTheirCounties) {
    answerPoints(harness.live, {});
    click("Orchard Park");
    addAndWait();

    EXPECT_EQ(test::placeNames(model().locations()),
              (std::vector<std::string>{"Buffalo", "Orchard Park"}));
    for (const auto& place : model().locations()) {
        EXPECT_EQ(place.subtitle, "Erie County, NY");
    }
    EXPECT_FALSE(model().showWelcome());
    EXPECT_TRUE(model().settings().hasCompletedOnboarding);
}

TEST_F(WelcomeViewTests, SkipCompletesOnboardingAndChangesNothingElse) {
    // Buffalo is picked from the start, so this click leaves no picks and turns the button into
    // "Skip". Nothing is looked up, so there is nothing to wait for.
    click("Buffalo");
    button("addButton")->click();
    EXPECT_FALSE(model().showWelcome());
    EXPECT_TRUE(model().settings().hasCompletedOnboarding);
    EXPECT_TRUE(model().locations().empty());
    EXPECT_EQ(model().mapFocus(), std::nullopt);
    EXPECT_EQ(model().selectedLocationID(), std::nullopt);
}

TEST_F(WelcomeViewTests, WhenEveryPlaceFailsOneMessageNamesTheFirstAndTheSheetStays) {
    answerPoints(harness.live, {buffaloPlace, amherstPlace});
    click("Amherst");
    addAndWait();

    // Both lookups fail, but the message names Buffalo alone, the first in list order.
    EXPECT_EQ(view->findChild<QLabel*>("message")->text(),
              QStringLiteral("Couldn't reach the National Weather Service (Buffalo: The weather "
                             "service is having trouble). Check your connection and try again."));
    EXPECT_TRUE(model().showWelcome());
    EXPECT_FALSE(model().settings().hasCompletedOnboarding);
    // The picks are kept and the button works again, so the user can retry without choosing anew.
    EXPECT_EQ(view->picked(), (std::set<std::string>{"Amherst", "Buffalo"}));
    EXPECT_TRUE(button("addButton")->isEnabled());
}

TEST_F(WelcomeViewTests, OneFailureOfThreeStillEndsWithTwoSavedTheFirstSelectedAndTheMapFocused) {
    // Amherst stands between the other two in the list, so the failure falls in the middle and
    // Orchard Park must still be added after it.
    answerPoints(harness.live, {amherstPlace});
    click("Amherst");
    click("Orchard Park");
    addAndWait();

    EXPECT_EQ(test::placeNames(model().locations()),
              (std::vector<std::string>{"Buffalo", "Orchard Park"}));
    EXPECT_EQ(model().selectedLocationID(), model().locations().front().id);
    ASSERT_TRUE(model().mapFocus());
    // The focus is the whole region, the same centre and span as the menu's "Show Western New
    // York", not the selected place.
    EXPECT_EQ(model().mapFocus()->center, (Coordinate{42.75, -78.75}));
    EXPECT_EQ(model().mapFocus()->spanDegrees, 2.6);
    EXPECT_FALSE(model().showWelcome());
}

TEST_F(WelcomeViewTests, SampleDataAddsItsThreePlacesThroughTheSampleServices) {
    // The answers go to the sample services; the live ones get none.
    answerPoints(harness.sample, {});
    button("sampleButton")->click();
    ASSERT_TRUE(settleUntil(harness, [&] { return !view->isBusy(); }));

    EXPECT_TRUE(model().isSampleMode());
    // Each addition asks for its point, then the new place's load asks again.
    EXPECT_EQ(harness.sample.forecasts->points.arguments().front(), buffaloPlace);
    // No live call at all means the switch to sample mode has to come before the first lookup.
    EXPECT_EQ(harness.live.forecasts->points.callCount(), 0u);
    EXPECT_EQ(test::placeNames(model().locations()),
              (std::vector<std::string>{"Buffalo", "Amherst", "Orchard Park"}));
    EXPECT_FALSE(model().showWelcome());
}

TEST_F(WelcomeViewTests, AnotherPlaceCompletesOnboardingAndOpensTheAddLocationSheet) {
    button("searchButton")->click();
    EXPECT_FALSE(model().showWelcome());
    EXPECT_TRUE(model().settings().hasCompletedOnboarding);
    EXPECT_TRUE(model().showAddLocation());
}

TEST_F(WelcomeViewTests, WhileAddingEveryControlIsDisabled) {
    // No answer was set for the point lookup, so it stays open and holds the view in its busy
    // state for the checks below.
    button("addButton")->click();
    ASSERT_TRUE(harness.live.forecasts->points.waitForCalls(1));
    EXPECT_TRUE(view->isBusy());
    EXPECT_FALSE(button("addButton")->isEnabled());
    EXPECT_FALSE(button("searchButton")->isEnabled());
    EXPECT_FALSE(button("sampleButton")->isEnabled());
    EXPECT_FALSE(view->findChild<QuickPickTile*>("Amherst")->isEnabled());
}

} // namespace
} // namespace velmora
