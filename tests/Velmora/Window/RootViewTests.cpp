/*
 * Runs the main window on a model with fake services and checks that the window follows the model
 * and that closing a sheet is written back to it. A test scripts how the loads end with answer(),
 * builds model and view with start(), then changes the model or triggers a control and reads the
 * window through lookup helpers. Answers have to be in place before start(), because the first
 * loads finish inside it. Background work is completed by settle() and pending window events by
 * drainEvents(), so steps that cause either are followed by it before the result is read.
 */
#include "Velmora/Components/StatusStrip.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Window/PlaceholderPage.h"
#include "Velmora/Window/RenameSheet.h"
#include "Velmora/Window/RootView.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmora {
namespace {

// How one saved place's loads end; no error means the value loaded.
struct PlaceOutcome {
    // An error in one of these three fields is thrown by the matching fake service, so that the
    // request itself fails. The two fallback fields instead let the request succeed with the error
    // attached as its fallbackReason.
    std::optional<WeatherError> point{};
    std::optional<WeatherError> observation{};
    std::optional<WeatherError> alerts{};
    // A saved copy served in place of a failed request carries that failure.
    std::optional<WeatherError> pointFallback{};
    // There is no such field for the observation: in these tests it either loads or fails
    // outright.
    std::optional<WeatherError> alertsFallback{};
};

// Puts the index into the latitude, so that a fake service that is handed just a coordinate can
// tell which place is meant. Index 0 gives 42.0, 1 gives 42.5 and 3 gives 43.5.
Coordinate coordinateOf(std::size_t index) {
    return Coordinate{42.0 + 0.5 * static_cast<double>(index), -78.0};
}

// Undoes coordinateOf(). The final 0.5 makes the cast, which truncates, round to the nearest
// index: 42.5 gives 1.0 + 0.5 = 1.5 and so 1, and a latitude a hair below 42.5 still gives 1
// rather than 0.
std::size_t indexOf(const Coordinate& coordinate) {
    return static_cast<std::size_t>((coordinate.latitude - 42.0) / 0.5 + 0.5);
}

// A main window on a model with fake services.
class Window {
public:
    // Gives the live services default answers, so a test that doesn't care how the loads end can
    // go straight to start() without calling answer().
    Window() { harness.live.answerEverything(); }

    // Saved places whose loads end as given (place i is named "Place i"), and the regional
    // alerts' outcome.
    void answer(std::vector<PlaceOutcome> outcomes,
                std::optional<WeatherError> regional = std::nullopt) {
        places.clear();
        for (std::size_t index = 0; index < outcomes.size(); ++index) {
            places.push_back(
                test::savedPlace("Place " + std::to_string(index), coordinateOf(index)));
        }
        harness.saveLocations(places);
        auto& calls = *harness.live.forecasts;
        // The handlers keep their own copy of the outcomes because they run later, when the loads
        // start, and the parameter of answer() is gone by then.
        calls.points.answerAll([outcomes](const Coordinate& coordinate) {
            const auto index = indexOf(coordinate);
            // An index beyond the given outcomes counts as a successful load. A place that a test
            // adds after start() therefore loads without having an outcome of its own.
            if (index < outcomes.size() && outcomes[index].point) {
                throw *outcomes[index].point;
            }
            // The office name carries the index on to the observation handler, which receives this
            // point and no coordinate.
            auto point = test::fetched(test::pointOf("P" + std::to_string(index)));
            if (index < outcomes.size()) {
                point.fallbackReason = outcomes[index].pointFallback;
            }
            return point;
        });
        calls.observations.answerAll([outcomes](const PointInfo& point) {
            // Reads the index back from the office name: "P1" without its first character is "1".
            // This relies on the name that the point handler above has built.
            const auto index = std::stoul(point.office.substr(1));
            if (index < outcomes.size() && outcomes[index].observation) {
                throw *outcomes[index].observation;
            }
            return test::fetched(StationObservation{});
        });
        harness.live.alerts->pointAlerts.answerAll([outcomes](const Coordinate& coordinate) {
            const auto index = indexOf(coordinate);
            if (index < outcomes.size() && outcomes[index].alerts) {
                throw *outcomes[index].alerts;
            }
            auto alerts = test::fetched(std::vector<WeatherAlert>{});
            if (index < outcomes.size()) {
                alerts.fallbackReason = outcomes[index].alertsFallback;
            }
            return alerts;
        });
        // The regional request has one outcome for the whole window, whatever areas it asks for,
        // so the argument is ignored.
        harness.live.alerts->areaAlerts.answerAll([regional](const std::vector<std::string>&) {
            if (regional) {
                throw *regional;
            }
            return test::fetched(std::vector<WeatherAlert>{});
        });
    }

    // The loads are settled before the view exists, so the view's first state is built from
    // finished weather. It has to be shown as well, because the helpers below test isVisible(),
    // which is false for a child of a window that isn't shown.
    void start() {
        harness.sample.answerEverything();
        model = &harness.startModel();
        harness.settle();
        view = std::make_unique<RootView>(*model);
        view->resize(1360, 860);
        view->show();
        test::drainEvents();
    }

    // Stands in for a network change by emitting the source's signal. Events are drained first so
    // that the model has reacted, and settle() then finishes any loads this has started.
    void setOnline(bool online) {
        emit harness.reachability->pathChanged(online);
        test::drainEvents();
        harness.settle();
    }

    // The result is dereferenced without a check, so the name must be that of a strip that exists,
    // shown or hidden.
    StatusStrip& strip(const char* name) const {
        return *view->findChild<StatusStrip*>(QString::fromLatin1(name));
    }

    // The titles of the banners shown, top to bottom.
    std::vector<std::string> banners() const {
        std::vector<std::string> titles;
        // The slots are read in this fixed order, so a storage banner is listed after a connection
        // banner even if it appeared first.
        for (const char* name : {"connectionStrip", "storageStrip"}) {
            if (strip(name).isVisible()) {
                titles.push_back(strip(name).content().title);
            }
        }
        return titles;
    }

    // Clicks the strip's own button, then lets the loads it may have started finish and the window
    // catch up.
    void pressAction(const char* stripName) {
        strip(stripName).findChild<QPushButton*>(QStringLiteral("actionButton"))->click();
        harness.settle();
        test::drainEvents();
    }

    // A hidden label reads as an empty string, so callers can't tell it from a visible label
    // without text; the label must exist in either case.
    QString label(const char* name) const {
        const auto* label = view->findChild<QLabel*>(QString::fromLatin1(name));
        return label->isVisible() ? label->text() : QString();
    }

    QString pageTitle() const {
        const auto* page = view->findChild<PlaceholderPage*>(QStringLiteral("page"));
        return page == nullptr ? QString() : page->title();
    }

    QAction& toolbarButton(const char* name) const {
        return *view->findChild<QToolBar*>()->findChild<QAction*>(QString::fromLatin1(name));
    }

    // The visible sheet of that name, if any.
    QDialog* sheet(const char* name) const {
        // Several dialogs may carry the same name, for instance while a closed one still waits to
        // be deleted, so visibility decides which one counts as open.
        for (QDialog* dialog : view->findChildren<QDialog*>(QString::fromLatin1(name))) {
            if (dialog->isVisible()) {
                return dialog;
            }
        }
        return nullptr;
    }

    // Declared before the view so that it is destroyed after it: members go in reverse order, and
    // the view refers to the model that the harness owns.
    test::AppModelHarness harness;
    std::vector<SavedLocation> places;
    // Not owned, and null until start() has run.
    AppModel* model = nullptr;
    std::unique_ptr<RootView> view;
};

const std::string service = "The National Weather Service isn't responding";
const std::string offline = "You're offline";
const std::string sample = "Sample data, not current weather";
const std::string storage = "Storage problem";

// With places saved, one that loaded or that failed for another reason is enough to keep the
// banner away. The regional alerts' outcome counts when no place is saved.
TEST(RootView, ServiceBannerShowsOnlyWhenEveryPlaceFailedWithAServiceError) {
    struct Case {
        const char* name;
        std::vector<PlaceOutcome> places;
        std::optional<WeatherError> regional;
        std::vector<std::string> banners;
    };
    // Fields left out of a row mean success. Note the braces: {{}} is one place where everything
    // loaded, while {} is no place at all. Timeouts, rate limits and the 5xx codes used here bring
    // up the banner; a 404, unreadable data and a point outside coverage don't. Where a place has
    // two errors, a failed observation outweighs a saved copy: unreadable observation plus alerts
    // saved after a 503 gives no banner.
    const Case cases[] = {
        {"503 and a timeout",
         {{.observation = WeatherError::http(503)}, {.observation = WeatherError::timedOut()}},
         std::nullopt,
         {service}},
        {"503 and a place that loaded",
         {{.observation = WeatherError::http(503)}, {}},
         std::nullopt,
         {}},
        {"point outside coverage decides over failed alerts",
         {{.point = WeatherError::outsideCoverage(), .alerts = WeatherError::http(503)}},
         std::nullopt,
         {}},
        {"failed point with failed alerts",
         {{.point = WeatherError::offline(), .alerts = WeatherError::http(503)}},
         std::nullopt,
         {service}},
        {"a failed observation decides over the point's saved copy",
         {{.observation = WeatherError::http(503),
           .pointFallback = WeatherError::decoding("the location lookup")}},
         std::nullopt,
         {service}},
        {"an unreadable observation decides over the alerts' saved copy after a 503",
         {{.observation = WeatherError::decoding("the observation time"),
           .alertsFallback = WeatherError::http(503)}},
         std::nullopt,
         {}},
        {"an observation outside coverage decides over the point's saved copy after a 503",
         {{.observation = WeatherError::outsideCoverage(),
           .pointFallback = WeatherError::http(503)}},
         std::nullopt,
         {}},
        {"only the alerts failed",
         {{.alerts = WeatherError::rateLimited()}},
         std::nullopt,
         {service}},
        {"observation rate limited with 429",
         {{.observation = WeatherError::http(429)}},
         std::nullopt,
         {service}},
        {"observation not found", {{.observation = WeatherError::http(404)}}, std::nullopt, {}},
        {"observation could not be read",
         {{.observation = WeatherError::decoding("the observation time")}},
         std::nullopt,
         {}},
        {"regional alerts do not count while places are saved", {{}}, WeatherError::http(502), {}},
        {"no places, regional 502", {}, WeatherError::http(502), {service}},
        {"no places, regional not readable", {}, WeatherError::decoding("the alert list"), {}},
        {"no places, regional loaded", {}, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each row, so neither saved places nor an earlier banner can leak into
        // the next case.
        Window window;
        window.answer(c.places, c.regional);
        window.start();
        EXPECT_EQ(window.banners(), c.banners);
    }
}

TEST(RootView, OfflineAndSampleBannersTakeTheFirstSlotInTheirOrder) {
    Window window;
    window.answer({{.observation = WeatherError::http(503)}});
    window.start();
    ASSERT_EQ(window.banners(), std::vector<std::string>{service});

    // The scripted 503 is still in force, but the connection strip holds one banner at a time and
    // being offline takes precedence.
    window.setOnline(false);
    EXPECT_EQ(window.banners(), std::vector<std::string>{offline});
    EXPECT_EQ(window.strip("connectionStrip").content().style, StatusStrip::Style::offline);
    EXPECT_FALSE(window.strip("connectionStrip").content().action.has_value());

    // Sample mode outranks offline: the network is still reported as down here, and yet the sample
    // banner replaces the offline one.
    window.model->setSampleMode(true);
    window.harness.settle();
    EXPECT_EQ(window.banners(), std::vector<std::string>{sample});

    // The storage banner has a strip of its own and so joins the sample banner instead of
    // replacing it. No events are drained before the check, so the view has to update within the
    // setter call.
    window.model->setStorageProblem("Couldn't save settings: disk full");
    EXPECT_EQ(window.banners(), (std::vector<std::string>{sample, storage}));
}

TEST(RootView, BannersCarryTheirTextsAndActions) {
    Window window;
    window.answer({{.observation = WeatherError::timedOut()}});
    window.start();

    const auto& problem = window.strip("connectionStrip").content();
    EXPECT_EQ(problem.style, StatusStrip::Style::problem);
    EXPECT_EQ(problem.detail, "Saved data is shown with its age. Velmora keeps retrying.");
    ASSERT_TRUE(problem.action.has_value());
    EXPECT_EQ(problem.action->title, "Try Again");
    // Counted before the click and compared with "greater than", because what matters is that the
    // button starts new point lookups, not how many.
    const auto pointCalls = window.harness.live.forecasts->points.callCount();
    window.pressAction("connectionStrip");
    EXPECT_GT(window.harness.live.forecasts->points.callCount(), pointCalls);

    window.model->setSampleMode(true);
    window.harness.settle();
    const auto& sampleStrip = window.strip("connectionStrip").content();
    EXPECT_EQ(sampleStrip.style, StatusStrip::Style::sample);
    EXPECT_EQ(sampleStrip.detail, "Everything shown is a made-up lake-effect scenario for trying "
                                  "the app. Radar is off.");
    ASSERT_TRUE(sampleStrip.action.has_value());
    EXPECT_EQ(sampleStrip.action->title, "Use Live Data");
    // Leaving sample mode through the banner's own button is also needed for the next step, as the
    // sample banner would otherwise cover the offline one.
    window.pressAction("connectionStrip");
    EXPECT_FALSE(window.model->isSampleMode());

    window.setOnline(false);
    EXPECT_EQ(window.strip("connectionStrip").content().detail,
              "Showing the last data received, with its age. Velmora updates when you "
              "reconnect.");
}

TEST(RootView, DismissRemovesOnlyTheStorageBannerUntilTheNextFailure) {
    Window window;
    window.answer({{.observation = WeatherError::http(500)}});
    window.start();
    window.model->setStorageProblem("Couldn't save your locations: disk full");
    ASSERT_EQ(window.banners(), (std::vector<std::string>{service, storage}));
    EXPECT_EQ(window.strip("storageStrip").content().detail,
              "Couldn't save your locations: disk full");
    EXPECT_EQ(window.strip("storageStrip").content().action->title, "Dismiss");

    // Dismissing has to clear the problem in the model too, not merely hide the strip, while the
    // service banner stays where it is.
    window.pressAction("storageStrip");
    EXPECT_FALSE(window.model->storageProblem().has_value());
    EXPECT_EQ(window.banners(), std::vector<std::string>{service});

    // A dismissal isn't remembered: the next problem shows the strip again, with the new text.
    window.model->setStorageProblem("Couldn't save the storm journal: disk full");
    EXPECT_EQ(window.banners(), (std::vector<std::string>{service, storage}));
    EXPECT_EQ(window.strip("storageStrip").content().detail,
              "Couldn't save the storm journal: disk full");
}

TEST(RootView, AJustAddedPlaceWithoutWeatherKeepsTheServiceBannerHidden) {
    Window window;
    window.answer({{.observation = WeatherError::http(503)}});
    window.start();
    ASSERT_EQ(window.banners(), std::vector<std::string>{service});

    // Being optional, it tells a signal that never came, which leaves it empty, from one that came
    // while no banner was shown, which leaves an empty list.
    std::optional<std::vector<std::string>> whenAdded;
    // Connected without a context object, the lambda runs inside the emitting call. It thus
    // records the banners at the moment the place is added, before settle() can finish its load.
    QObject::connect(window.model, &AppModel::locationsChanged,
                     [&] { whenAdded = window.banners(); });
    // Index 1 lies beyond the single scripted outcome, so this place loads successfully. The
    // banner must be gone while its weather is still unknown and must stay away once it has
    // loaded.
    window.model->addLocation("Added", coordinateOf(1), std::nullopt);
    window.harness.settle();

    ASSERT_TRUE(whenAdded.has_value());
    EXPECT_EQ(*whenAdded, std::vector<std::string>{});
    EXPECT_EQ(window.banners(), std::vector<std::string>{});
}

TEST(RootView, PageAndTitlesFollowTheModel) {
    Window window;
    window.answer({{}, {}});
    window.start();
    EXPECT_EQ(window.label("pageTitle"), "Map");
    EXPECT_EQ(window.pageTitle(), "Map");
    EXPECT_EQ(window.label("pageSubtitle"), "Place 0");

    const struct {
        AppModel::Section section;
        const char* title;
    } pages[] = {{AppModel::Section::lakeEffect, "Lake Effect"},
                 {AppModel::Section::alerts, "Alerts"},
                 {AppModel::Section::journal, "Storm Journal"},
                 {AppModel::Section::map, "Map"}};
    // Map comes last because the window starts on it, so each row is a real change of section.
    for (const auto& page : pages) {
        SCOPED_TRACE(page.title);
        window.model->setSection(page.section);
        test::drainEvents();
        EXPECT_EQ(window.label("pageTitle"), page.title);
        EXPECT_EQ(window.view->windowTitle(), page.title);
        EXPECT_EQ(window.pageTitle(), page.title);
        // Exactly one page may remain after the events are drained: a replaced page has to be
        // gone, not just hidden behind the new one.
        EXPECT_EQ(window.view->findChildren<PlaceholderPage*>(QStringLiteral("page")).size(), 1);
    }

    window.model->setSelectedLocationID(window.places[1].id);
    EXPECT_EQ(window.label("pageSubtitle"), "Place 1");
    // The sample text takes the place of the selected location's name for as long as the mode is
    // on.
    window.model->setSampleMode(true);
    window.harness.settle();
    EXPECT_EQ(window.label("pageSubtitle"), "Sample data");
    window.model->setSampleMode(false);
    window.harness.settle();
    // Without a selection there is no name to show. The check accepts an empty label as well as a
    // hidden one, since label() returns the same for both.
    window.model->setSelectedLocationID(std::nullopt);
    EXPECT_EQ(window.label("pageSubtitle"), "");
}

TEST(RootView, InspectorAndToolbarButtonsFollowTheModel) {
    Window window;
    window.start();
    QWidget* inspector = window.view->findChild<QWidget*>(QStringLiteral("inspector"));
    QAction& inspectorButton = window.toolbarButton("inspectorButton");
    QAction& refreshButton = window.toolbarButton("refreshButton");
    EXPECT_EQ(refreshButton.text(), "Refresh");
    EXPECT_EQ(refreshButton.toolTip(), "Refresh all weather data (Ctrl+R)");
    EXPECT_EQ(inspectorButton.text(), "Inspector");
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(inspectorButton.toolTip(), "Hide inspector (Ctrl+Alt+I)");

    // First direction: the button changes the model, and the panel and the tooltip follow.
    inspectorButton.trigger();
    EXPECT_FALSE(window.model->showInspector());
    EXPECT_FALSE(inspector->isVisible());
    EXPECT_EQ(inspectorButton.toolTip(), "Show inspector (Ctrl+Alt+I)");

    // Second direction: the model is changed directly, and the same button has to pick up the new
    // state.
    window.model->setShowInspector(true);
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(inspectorButton.toolTip(), "Hide inspector (Ctrl+Alt+I)");
    EXPECT_TRUE(inspectorButton.isEnabled());

    // The regional request serves as evidence that a refresh reached the services; its count is
    // taken first because start() has already caused some calls.
    const auto regionalCalls = window.harness.live.alerts->areaAlerts.callCount();
    refreshButton.trigger();
    window.harness.settle();
    EXPECT_GT(window.harness.live.alerts->areaAlerts.callCount(), regionalCalls);
}

TEST(RootView, ColumnsAndContentKeepTheirSizeLimits) {
    Window window;
    window.start();
    // The panes are addressed by position: 0 is the sidebar and 2 the inspector, with the page
    // content between them.
    auto* splitter = window.view->findChild<QSplitter*>(QStringLiteral("splitView"));
    QWidget* sidebar = splitter->widget(0);
    QWidget* inspector = splitter->widget(2);

    // Asks for less than the minimum. The splitter must keep at least 1100 by 620 however small
    // the window is told to be.
    window.view->resize(400, 300);
    test::drainEvents();
    EXPECT_GE(splitter->width(), 1100);
    EXPECT_GE(splitter->height(), 620);

    window.view->resize(2400, 1200);
    test::drainEvents();
    // Asks for far too much on both sides in a window wide enough to grant it, so the maximum
    // widths are what stops them: 1000 becomes 320 on the left and 460 on the right.
    splitter->setSizes({1000, 400, 1000});
    test::drainEvents();
    EXPECT_EQ(sidebar->width(), 320);
    EXPECT_EQ(inspector->width(), 460);
    // The opposite extreme: 10 is raised to the minimum widths, 200 and 280, so neither side pane
    // can be squeezed away.
    splitter->setSizes({10, 2000, 10});
    test::drainEvents();
    EXPECT_EQ(sidebar->width(), 200);
    EXPECT_EQ(inspector->width(), 280);
}

TEST(RootView, SheetsOpenAndCloseWithTheModel) {
    Window window;
    window.answer({{}, {}});
    window.start();
    AppModel& model = *window.model;
    EXPECT_EQ(window.sheet("addLocationSheet"), nullptr);

    model.setShowAddLocation(true);
    QDialog* addLocation = window.sheet("addLocationSheet");
    ASSERT_NE(addLocation, nullptr);
    EXPECT_EQ(addLocation->windowModality(), Qt::WindowModal);
    // Closing from the dialog's side must reset the flag in the model, or setting it to true again
    // would be no change and the sheet could not be reopened.
    addLocation->reject();
    test::drainEvents();
    EXPECT_FALSE(model.showAddLocation());
    EXPECT_EQ(window.sheet("addLocationSheet"), nullptr);

    model.setShowAddLocation(true);
    // Closing from the model's side, with no events drained in between, so the sheet is told to
    // close right after it was opened.
    model.setShowAddLocation(false);
    test::drainEvents();
    EXPECT_EQ(window.sheet("addLocationSheet"), nullptr);

    WeatherAlert alert;
    alert.id = "urn:oid:1";
    alert.event = "Lake Effect Snow Warning";
    model.setPresentedAlert(alert);
    ASSERT_NE(window.sheet("alertSheet"), nullptr);
    // Uses close() where the sheet above used reject(); both ways have to be reported back to the
    // model.
    window.sheet("alertSheet")->close();
    test::drainEvents();
    EXPECT_FALSE(model.presentedAlert().has_value());
}

TEST(RootView, RenameSheetIsKeyedByThePlace) {
    Window window;
    window.answer({{}, {}});
    window.start();
    AppModel& model = *window.model;

    // The sheet belongs to the place's id, not to the whole value. The same id must keep the open
    // sheet, and with it any text being typed, while another id must bring a new one.
    model.setRenamingLocation(window.places[0]);
    auto* first = qobject_cast<RenameSheet*>(window.sheet("renameSheet"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->location().id, window.places[0].id);

    auto renamedCopy = window.places[0];
    renamedCopy.name = "Changed";
    model.setRenamingLocation(renamedCopy);
    // Comparing pointers shows that the very same dialog is still open after the name changed, not
    // an equal replacement.
    EXPECT_EQ(window.sheet("renameSheet"), first);

    model.setRenamingLocation(window.places[1]);
    test::drainEvents();
    auto* second = qobject_cast<RenameSheet*>(window.sheet("renameSheet"));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->location().id, window.places[1].id);
    // Guards against the first sheet's closing being taken for the user's: it must not clear the
    // renaming place, which by now is the second one.
    EXPECT_EQ(model.renamingLocation(), window.places[1]);

    second->reject();
    test::drainEvents();
    EXPECT_FALSE(model.renamingLocation().has_value());
    EXPECT_EQ(window.sheet("renameSheet"), nullptr);
}

TEST(RootView, WelcomeSheetClosesOnlyWhenOnboardingEnds) {
    Window window;
    window.start();
    ASSERT_TRUE(window.model->showWelcome());
    QDialog* welcome = window.sheet("welcomeSheet");
    ASSERT_NE(welcome, nullptr);

    // Tries both ways a user can get rid of a dialog. Unlike the other sheets, this one must
    // survive them, and the model must keep asking for it.
    welcome->reject();
    welcome->close();
    test::drainEvents();
    EXPECT_EQ(window.sheet("welcomeSheet"), welcome);
    EXPECT_TRUE(window.model->showWelcome());

    // Ending the onboarding in the model is what finally takes the sheet away.
    window.model->completeOnboarding();
    test::drainEvents();
    EXPECT_EQ(window.sheet("welcomeSheet"), nullptr);
}

} // namespace
} // namespace velmora
