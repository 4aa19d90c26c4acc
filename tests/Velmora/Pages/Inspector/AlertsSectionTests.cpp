/*
 * Drives one AlertsSection through loading states and checks what its child widgets show, what
 * text they hold and which callback a click or key press fires. Each test builds a Loadable list
 * of alerts, hands it over with show(), then looks up the children, mostly by object name, so
 * those names are part of what the tests pin down. The clock is held at testNow, which makes ages
 * and end times exact. The retry and open callbacks leave their trace in the fixture's retries and
 * presented.
 */
#include "Velmora/Components/AlertChip.h"
#include "Velmora/Components/InlineState.h"
#include "Velmora/Components/ReturnPressesButton.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Pages/Inspector/AlertsSection.h"
#include "Velmora/Support/KeyInput.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/WeatherStates.h"
#include "ZodezudArir/Models/WeatherTime.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora {
namespace {

using test::activeAlert;
using test::failed;
using test::loaded;
using test::loading;
using test::testNow;
using Alerts = std::vector<WeatherAlert>;

class AlertsSectionTests : public testing::Test {
protected:
    int retries = 0;
    std::vector<std::string> presented;
    // The first callback counts retries, the second records the id of the alert to open, the third
    // is the clock. The first two write to the members above, which are declared earlier and so
    // outlive the section.
    AlertsSection section{[this] { ++retries; },
                          [this](const WeatherAlert& alert) { presented.push_back(alert.id); },
                          [] { return testNow; }};

    void show(Loadable<Alerts> alerts) {
        section.setInputs(test::inputsFor(test::weather().alerts(std::move(alerts))));
    }
    // findChildren also returns hidden children, so the counts checked right after show() hold
    // only if old rows have left the widget tree by then; hiding them would not do. The tests
    // index the result as display order.
    std::vector<QAbstractButton*> rows() const {
        const auto found = section.findChildren<QAbstractButton*>("alertRow");
        return {found.begin(), found.end()};
    }
    bool shows(const char* name) const {
        return test::shows(section.findChild<QWidget*>(name), section);
    }
};

TEST_F(AlertsSectionTests, ShowsTheListTheFailureTheAllClearOrNothing) {
    enum class Shown { nothing, list, failure, allClear };
    struct Case {
        const char* name;
        Loadable<Alerts> alerts;
        Shown shown;
        std::string message;
    };
    const WeatherAlert warning = activeAlert("warning", "Lake Effect Snow Warning");
    // This alert and the next are in the loaded list yet must count as not active: one is set to a
    // minute before testNow, the other has the message type Cancel.
    WeatherAlert expired = activeAlert("expired", "Winter Weather Advisory", testNow - 60);
    WeatherAlert cancelled = activeAlert("cancelled", "Winter Weather Advisory");
    cancelled.messageType = "Cancel";
    const WeatherError offline = WeatherError::offline();
    // A failure can carry the list loaded before it. If that list has an active alert, the list
    // stays; if it is empty or absent, the error shows rather than an all-clear. In the last case
    // 300 seconds before testNow reads as 5 min ago.
    const Case cases[] = {
        {"never loaded, first load running", loading<Alerts>(), Shown::nothing, ""},
        {"an active alert", loaded(Alerts{warning}), Shown::list, ""},
        {"a failed reload keeps the active alert", failed(offline, loaded(Alerts{warning})),
         Shown::list, ""},
        {"failed without an active alert", failed<Alerts>(offline), Shown::failure,
         "Couldn't check alerts: You're offline"},
        {"failed after an empty list", failed(offline, loaded(Alerts{})), Shown::failure,
         "Couldn't check alerts: You're offline"},
        {"loaded, none active", loaded(Alerts{expired, cancelled}, testNow - 300), Shown::allClear,
         "No active alerts \u00B7 checked 5 min ago"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same section takes the cases in turn, so each one also checks that what the case
        // before it showed is gone.
        show(c.alerts);
        EXPECT_EQ(section.isHidden(), c.shown == Shown::nothing);
        EXPECT_EQ(shows("alertsHeader"), c.shown == Shown::list);
        EXPECT_EQ(shows("alertsSource"), c.shown == Shown::list);
        EXPECT_EQ(rows().size(), c.shown == Shown::list ? 1u : 0u);
        EXPECT_EQ(shows("alertsState"), c.shown == Shown::failure);
        EXPECT_EQ(shows("noAlerts"), c.shown == Shown::allClear);
        if (c.shown == Shown::failure) {
            const auto* state = test::child<InlineState>(section, "alertsState");
            EXPECT_EQ(state->content().message, c.message);
            // click() does nothing on a disabled button, so this also requires the retry button to
            // be enabled. The count goes back to 0 because the next failure case expects 1 again.
            state->findChild<QPushButton*>("retryButton")->click();
            EXPECT_EQ(retries, 1);
            retries = 0;
        }
        if (c.shown == Shown::allClear) {
            EXPECT_EQ(test::labelText(section, "noAlertsText"), c.message);
        }
    }
}

TEST_F(AlertsSectionTests, RowsFollowTheRankingAndOpenTheirAlert) {
    WeatherAlert advisory = activeAlert("advisory", "Winter Weather Advisory");
    // Without ends, the row has to fall back on expires, here two hours after testNow.
    advisory.ends.reset();
    advisory.expires = testNow + 7200;
    WeatherAlert warning = activeAlert("warning", "Lake Effect Snow Warning");
    WeatherAlert statement = activeAlert("statement", "Special Weather Statement");
    statement.ends.reset();
    WeatherAlert superseded = activeAlert("old-warning", "Lake Effect Snow Warning");
    // Referring to the old warning's id makes that alert superseded, so four alerts go in and
    // three rows come out: warning, advisory, statement, although the input starts with the
    // advisory.
    warning.references = {"old-warning"};
    show(loaded(Alerts{advisory, superseded, statement, warning}));

    const auto shown = rows();
    ASSERT_EQ(shown.size(), 3u);
    // The expected times come from WeatherTime itself, so the test pins which time a row uses and
    // in which zone, not how a time is spelled.
    const WeatherTime clock("America/New_York");
    const std::string untilWarning = "Until " + clock.dayTime(*warning.ends);
    const std::string untilAdvisory = "Until " + clock.dayTime(*advisory.expires);
    EXPECT_EQ(shown[0]->accessibleName().toStdString(),
              "Lake Effect Snow Warning, " + untilWarning);
    EXPECT_EQ(shown[0]->findChild<QLabel*>("until")->text().toStdString(), untilWarning);
    EXPECT_EQ(shown[1]->accessibleName().toStdString(),
              "Winter Weather Advisory, " + untilAdvisory);
    EXPECT_EQ(shown[2]->accessibleName().toStdString(), "Special Weather Statement");
    // A row without an end time has no such label at all, rather than an empty one.
    EXPECT_EQ(shown[2]->findChild<QLabel*>("until"), nullptr);
    EXPECT_EQ(shown[0]->findChild<AlertChip*>()->content().alert.event, "Lake Effect Snow Warning");
    EXPECT_EQ(shown[0]->accessibleDescription(), QStringLiteral("Shows the full official alert"));

    // Row 1 is the advisory, while index 1 of the input is the superseded warning, so a row that
    // opened its alert by input position would fail here.
    shown[1]->click();
    EXPECT_EQ(presented, std::vector<std::string>{"advisory"});
}

// From the keyboard: the row is a Tab stop, and Space or Return opens its alert, as a click does.
TEST_F(AlertsSectionTests, AFocusedRowOpensWithSpaceOrReturn) {
    // Qt's buttons press on Space by default; Return and Enter are what this helper is here for,
    // so it has to live through the key presses below.
    ReturnPressesButton returnKey(section);
    show(loaded(Alerts{activeAlert("warning", "Lake Effect Snow Warning")}));
    section.show();
    // A widget gets keyboard focus only in an active window, so showing and activating come before
    // setFocus().
    test::activate(section);
    ASSERT_EQ(rows().size(), 1u);
    QAbstractButton* row = rows().front();
    EXPECT_EQ(row->focusPolicy(), Qt::StrongFocus);
    row->setFocus(Qt::TabFocusReason);
    test::pressKey(section, Qt::Key_Space);
    test::pressKey(section, Qt::Key_Return);
    // The keypad's Enter is a key code of its own, apart from Key_Return. Three presses must give
    // three entries in presented.
    test::pressKey(section, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(presented, (std::vector<std::string>{"warning", "warning", "warning"}));
}

TEST_F(AlertsSectionTests, SourceLineCarriesTheFetchedRecord) {
    // Two errors are in play: the newer timeout of the reload, and the offline error stored with
    // the list when it was loaded.
    show(failed(WeatherError::timedOut(),
                loaded(Alerts{activeAlert("warning", "Lake Effect Snow Warning")}, testNow - 120,
                       DataSource::nws, WeatherError::offline())));
    const auto& line = test::child<SourceLine>(section, "alertsSource")->content();
    EXPECT_EQ(line.kind, SourceLine::Kind::official);
    EXPECT_EQ(line.detail, "NWS alerts for this point");
    EXPECT_EQ(line.time, testNow - 120);
    EXPECT_EQ(line.dataKind, DataKind::alerts);
    // The line reports the error stored with the loaded list, not the later timeout.
    EXPECT_EQ(line.fallback, WeatherError::offline());
}

} // namespace
} // namespace velmora
