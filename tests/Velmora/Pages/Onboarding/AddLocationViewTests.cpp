/*
 * Drives the sheet for adding a location through its widgets and checks what reaches the model.
 * The fixture supplies completions, a position source and answers to point lookups, so tests
 * decide when an add succeeds, fails or stays open. The usual path is to open the view, type,
 * choose a row, tile or own position, answer the lookup and wait until the view is no longer busy.
 * Closing is only a signal that the fixture counts; the view itself lives until a test or the
 * fixture replaces or destroys it.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/Pages/Onboarding/AddLocationView.h"
#include "Velmora/Pages/Onboarding/QuickPickTile.h"
#include "Velmora/Pages/Onboarding/QuickPicks.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/FakePositionSource.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Waiting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::settleUntil;

// The point `metres` north of `from` on the sphere that Coordinate::distance uses.
Coordinate north(Coordinate from, double metres) {
    constexpr double radius = 12742017.6 / 2;
    constexpr double degreesPerRadian = 57.29577951308232;
    return {from.latitude + metres / radius * degreesPerRadian, from.longitude};
}

// Two entries share the name Hamburg, so the tests tell rows apart by coordinate or selection key,
// never by name alone.
const std::vector<PlaceCompletion> hamburgCompletions = {
    {"Hamburg", "Erie, NY", {42.7159, -78.8295}},
    {"Hamburg Beach", "Hamburg, Erie, NY", {42.73, -78.86}},
    {"Hamburg", "Berks, PA", {40.5559, -75.982}},
};

class AddLocationViewTests : public ::testing::Test {
protected:
    void SetUp() override { harness.startSettled(saved); }

    // Can be called again within a test: it replaces the view, while the model, its saved places
    // and the close counter carry on.
    AddLocationView& open() {
        AddLocationView::Services services{
            [this](const std::string&, std::stop_token) { return completions; }, harness.queue,
            [this](QObject* parent) {
                // Keeps a plain pointer to the source made for the view, so that a test can
                // deliver or fail a position. It stays null until the view calls this factory.
                positions = new test::FakePositionSource(parent);
                return positions;
            },
            harness.workers};
        view = std::make_unique<AddLocationView>(model(), std::move(services));
        QObject::connect(view.get(), &AddLocationView::closeRequested, [this] { ++closes; });
        // isVisible is true for a child only if its window is shown, so the visibility checks
        // depend on this.
        view->show();
        return *view;
    }
    AppModel& model() { return harness.model(); }

    // Types the text and waits for its completions.
    void type(const QString& text) {
        field()->setText(text);
        harness.queue->advance(PlaceSearch::debounceSeconds);
        ASSERT_TRUE(settleUntil(harness, [&] { return !view->search().results().empty(); }));
    }
    // Waits until the add that runs has ended.
    void waitForAdd() {
        ASSERT_TRUE(settleUntil(harness, [&] { return !view->isBusy(); }));
    }
    // Used before an add starts as well as while a lookup is already waiting.
    void answerPoints() {
        harness.live.forecasts->points.succeedAll(test::fetched(test::pointOf("BUF")));
    }
    std::vector<Coordinate> lookedUp() const { return harness.live.forecasts->points.arguments(); }
    Coordinate addedLast() { return model().locations().back().coordinate; }

    QLineEdit* field() const { return view->findChild<QLineEdit*>("searchField"); }
    QListWidget* list() const { return view->findChild<QListWidget*>("completionList"); }
    QPushButton* button(const char* name) const { return view->findChild<QPushButton*>(name); }
    QLabel* label(const char* name) const { return view->findChild<QLabel*>(name); }
    QuickPicks* picks() const { return view->findChild<QuickPicks*>("quickPicks"); }
    QuickPickTile* tile(const char* name) const { return view->findChild<QuickPickTile*>(name); }
    // sendEvent delivers straight to the given widget before it returns, so neither keyboard focus
    // nor an event loop turn is needed, and the event may live on the stack.
    static void press(QWidget* target, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Members are destroyed in reverse order, so the view goes before the harness that owns the
    // model it refers to.
    test::AppModelHarness harness;
    std::vector<SavedLocation> saved;
    std::vector<PlaceCompletion> completions = hamburgCompletions;
    std::unique_ptr<AddLocationView> view;
    test::FakePositionSource* positions = nullptr;
    int closes = 0;
};

TEST_F(AddLocationViewTests, NothingTypedShowsTheBuiltInPlacesAndTypingShowsTheCompletions) {
    open();
    EXPECT_EQ(field()->placeholderText(), QStringLiteral("Search for a town, address or place"));
    EXPECT_TRUE(picks()->isVisible());
    EXPECT_EQ(picks()->tiles().size(), 20u);
    EXPECT_EQ(label("regionTitle")->text(), QStringLiteral("Western New York"));
    EXPECT_FALSE(button("addButton")->isVisible());
    EXPECT_FALSE(list()->isVisible());

    type("H");

    EXPECT_FALSE(picks()->isVisible());
    EXPECT_TRUE(list()->isVisible());
    EXPECT_TRUE(button("addButton")->isVisible());
    // Enabled without a selection, because Add then falls back to the first row.
    EXPECT_TRUE(button("addButton")->isEnabled());
    ASSERT_EQ(list()->count(), 3);
    EXPECT_EQ(list()->item(1)->text(), QStringLiteral("Hamburg Beach"));
}

TEST_F(AddLocationViewTests, CompletionsShowOnOneLineWithoutBidiOverrides) {
    // U+202E would make the text after it run right to left, and U+2069 ends a directional
    // isolate. Both must vanish, while a line break becomes one space, even when it consists of
    // two characters.
    completions = {{"\u202EoffaluB\nEvil Row", "Erie\u2069\r\nNY", {42.8864, -78.8784}}};
    open();
    type("B");

    ASSERT_EQ(list()->count(), 1);
    EXPECT_EQ(list()->item(0)->text(), QStringLiteral("offaluB Evil Row"));
    EXPECT_EQ(list()->item(0)->data(Qt::AccessibleDescriptionRole).toString(),
              QStringLiteral("Erie NY"));
}

TEST_F(AddLocationViewTests, ReturnInTheFieldAddsTheFirstCompletionWhateverIsSelected) {
    open();
    // With no results Return must start nothing. The text is set directly because type() would
    // wait for completions that never come.
    completions.clear();
    field()->setText("Hamburg");
    press(field(), Qt::Key_Return);
    EXPECT_FALSE(view->isBusy());
    EXPECT_TRUE(lookedUp().empty());

    completions = hamburgCompletions;
    type("Hamb");
    // Selecting the last row shows that Return in the field ignores the selection and takes row 0.
    list()->item(2)->setSelected(true);
    answerPoints();
    press(field(), Qt::Key_Return);
    waitForAdd();

    ASSERT_FALSE(lookedUp().empty());
    EXPECT_EQ(lookedUp().front(), hamburgCompletions[0].coordinate);
    ASSERT_EQ(model().locations().size(), 1u);
    EXPECT_EQ(model().locations()[0].name, "Hamburg");
    EXPECT_EQ(model().locations()[0].subtitle, "Erie, NY");
    EXPECT_EQ(closes, 1);
}

TEST_F(AddLocationViewTests, AddTakesTheSelectedRowElseTheFirst) {
    struct Case {
        std::optional<int> selectedRow;
        std::size_t added;
    };
    // The model keeps the place from the first round. Row 2 is in Pennsylvania, far beyond 500 m
    // from row 0, so the second add is not taken for a saved place.
    for (const Case c : {Case{2, 2}, Case{std::nullopt, 0}}) {
        SCOPED_TRACE(c.added);
        open();
        type("Hamburg");
        if (c.selectedRow) {
            list()->item(*c.selectedRow)->setSelected(true);
        }
        answerPoints();
        button("addButton")->click();
        waitForAdd();
        EXPECT_EQ(addedLast(), hamburgCompletions[c.added].coordinate);
    }
}

TEST_F(AddLocationViewTests, ReturnOrADoubleClickOnARowAddsThatRow) {
    open();
    type("Hamburg");
    list()->item(1)->setSelected(true);
    answerPoints();
    press(list(), Qt::Key_Return);
    waitForAdd();
    EXPECT_EQ(addedLast(), hamburgCompletions[1].coordinate);

    // The view is still alive after the first add, since the fixture only counts close requests.
    // Emitting the signal stands in for a real double click.
    emit list()->itemDoubleClicked(list()->item(2));
    waitForAdd();
    EXPECT_EQ(addedLast(), hamburgCompletions[2].coordinate);
}

TEST_F(AddLocationViewTests, TypingClearsTheSelection) {
    open();
    type("Hamburg");
    list()->item(1)->setSelected(true);
    ASSERT_EQ(view->selection(), hamburgCompletions[1].selectionKey());
    // One added space is enough. The queue is not advanced, so the selection must go as soon as
    // the text changes, not when new results arrive.
    field()->setText("Hamburg ");
    EXPECT_EQ(view->selection(), std::nullopt);
    EXPECT_TRUE(list()->selectedItems().isEmpty());
}

TEST_F(AddLocationViewTests, ATileIsAlreadySavedOnlyWithinLessThan500Metres) {
    const Coordinate hamburg{42.7159, -78.8295};
    // 500 m and a millimetre, so rounding in `north` cannot bring it below 500 m.
    for (const double metres : {499.0, 500.001}) {
        SCOPED_TRACE(metres);
        // Each distance needs its own model, because the saved places are handed over at the
        // start. The grid is declared later and so is destroyed before the model it uses.
        test::AppModelHarness other;
        other.startSettled({test::savedPlace("Home", north(hamburg, metres))});
        QuickPicks grid(other.model(), 480, [](const RegionalPlace&) {});
        const QuickPickTile* tile = grid.findChild<QuickPickTile*>("Hamburg");
        const bool near = metres < 500;
        EXPECT_EQ(tile->isEnabled(), !near);
        EXPECT_EQ(tile->isChecked(), near);
        EXPECT_EQ(tile->stateText(), near ? "Already saved" : "Not selected");
    }
}

TEST_F(AddLocationViewTests, AClickOnATileAddsThePlaceWithItsCounty) {
    open();
    answerPoints();
    tile("Orchard Park")->click();
    waitForAdd();
    ASSERT_EQ(model().locations().size(), 1u);
    EXPECT_EQ(model().locations()[0].name, "Orchard Park");
    EXPECT_EQ(model().locations()[0].subtitle, "Erie County, NY");
    EXPECT_EQ(model().locations()[0].coordinate, (Coordinate{42.7676, -78.7439}));
    EXPECT_EQ(closes, 1);
}

TEST_F(AddLocationViewTests, APlaceNearASavedOneSelectsItAndCloses) {
    // SetUp has already started a model without places, so it is torn down and started again with
    // two. This must happen before open(), which binds the view to the current model.
    harness.destroyModel();
    saved = {test::savedPlace("Home", north({42.7159, -78.8295}, 100)),
             test::savedPlace("Work", {42.9, -78.9})};
    harness.startSettled(saved);
    open();
    // Selecting the far place first makes the switch to the near one, 100 m away, visible.
    model().setSelectedLocationID(saved[1].id);
    type("Hamburg");
    press(field(), Qt::Key_Return);
    waitForAdd();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(model().locations().size(), 2u);
    EXPECT_EQ(model().selectedLocationID(), saved[0].id);
    const auto lookups = lookedUp();
    // No lookup is answered in this test, so the add can end only if it needs none. Counting just
    // this coordinate leaves room for lookups of the saved places.
    EXPECT_EQ(std::count(lookups.begin(), lookups.end(), hamburgCompletions[0].coordinate), 0);
}

TEST_F(AddLocationViewTests, AFailedAddShowsTitleAndDetailAndKeepsEverything) {
    struct Case {
        WeatherError error;
        const char* message;
    };
    const Case cases[] = {
        {WeatherError::http(404),
         "The weather service refused the request. HTTP 404. Velmora will try again "
         "automatically."},
        {WeatherError::invalidRequest(""), "Invalid request. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        open();
        type("Hamburg");
        list()->item(1)->setSelected(true);
        // Has to be set before the click that starts the lookup. Each round queues its own failure
        // and opens a new view, so no message carries over.
        harness.live.forecasts->points.failNext(c.error);
        button("addButton")->click();
        waitForAdd();
        EXPECT_EQ(view->message(), c.message);
        EXPECT_EQ(label("message")->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(field()->text(), QStringLiteral("Hamburg"));
        EXPECT_EQ(view->selection(), hamburgCompletions[1].selectionKey());
        EXPECT_EQ(closes, 0);
    }
}

TEST_F(AddLocationViewTests, MyLocationIsAddedUnderThePointsNameOrFailsWithItsSentenceAlone) {
    open();
    button("locationButton")->click();
    ASSERT_NE(positions, nullptr);
    // The failure is handled within this call, so the checks follow without waiting.
    positions->fail(QGeoPositionInfoSource::AccessError);
    EXPECT_FALSE(view->isBusy());
    EXPECT_EQ(view->message(), CurrentLocation::accessOffText());

    answerPoints();
    button("locationButton")->click();
    positions->deliver(42.76, -78.75);
    waitForAdd();
    ASSERT_EQ(model().locations().size(), 1u);
    // The name comes from the answered point, not from the delivered coordinate. The success also
    // clears the earlier failure message.
    EXPECT_EQ(model().locations()[0].name, "Buffalo, NY");
    EXPECT_EQ(model().locations()[0].subtitle, "Current location when added");
    EXPECT_EQ(view->message(), std::nullopt);
}

TEST_F(AddLocationViewTests, WhileAnAddRunsOnlyCancelStaysEnabled) {
    open();
    type("Hamburg");
    button("addButton")->click();
    // The lookup is left unanswered, which holds the add open while the controls are checked.
    ASSERT_TRUE(harness.live.forecasts->points.waitForCalls(1));

    EXPECT_TRUE(view->isBusy());
    EXPECT_TRUE(view->findChild<QProgressBar*>("progress")->isVisible());
    EXPECT_FALSE(field()->isEnabled());
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_FALSE(button("addButton")->isEnabled());
    EXPECT_FALSE(button("locationButton")->isEnabled());
    EXPECT_TRUE(button("cancelButton")->isEnabled());

    // A lost answer never holds the sheet: Cancel closes it at once.
    button("cancelButton")->click();
    EXPECT_EQ(closes, 1);

    // The add goes on by itself and its late end finds no sheet.
    answerPoints();
    // The view goes before the answer is processed. The wait must look at the model, because
    // waitForAdd would use the destroyed view; the place is saved all the same.
    view.reset();
    ASSERT_TRUE(settleUntil(harness, [&] { return model().locations().size() == 1; }));
}

} // namespace
} // namespace velmora
