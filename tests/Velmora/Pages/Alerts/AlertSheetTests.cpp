/*
 * Drives the main window to check that presenting an alert on the model opens a sheet, and that
 * the sheet's buttons act on the model in return. The tests do not open or close the sheet
 * themselves: they change the model or click, let pending events run, and then look at what the
 * window shows. The last test follows the same path to the map from the alerts page hosted in the
 * window.
 */
#include "Velmora/Pages/Alerts/AlertDetailView.h"
#include "Velmora/Pages/Alerts/AlertSheet.h"
#include "Velmora/Pages/Alerts/AlertsView.h"
#include "Velmora/Support/AlertScene.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Window/RootView.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace velmora {
namespace {

// The main window presenting alerts in its sheet, on a model with fake services.
class AlertSheetTests : public ::testing::Test {
protected:
    test::AlertScene scene;
    // Points at the model returned by the scene and does not own it.
    AppModel* model = nullptr;
    // Declared after the scene, so it is destroyed first and the window never outlives its model.
    std::unique_ptr<RootView> window;
    WeatherAlert alert = test::activeAlert("urn:oid:sheet", "Lake Effect Snow Warning");

    void SetUp() override {
        // A side of 0.1 degrees is small enough for the map focus to fall back to its minimum span
        // of 0.4.
        alert.geometry = test::box({42.5, -79.2}, {42.6, -79.1});
        model = &scene.start({});
        window = std::make_unique<RootView>(*model);
        window->resize(1360, 860);
        window->show();
        test::drainEvents();
    }

    AlertSheet* sheet() const {
        // Filters by visibility, so a closed sheet that is still a child of the window does not
        // count as open.
        for (auto* shown : window->findChildren<AlertSheet*>(QStringLiteral("alertSheet"))) {
            if (shown->isVisible()) {
                return shown;
            }
        }
        return nullptr;
    }

    AlertSheet& present() {
        model->setPresentedAlert(alert);
        // The window reacts to the model through events, so the sheet is looked up after they have
        // run.
        test::drainEvents();
        AlertSheet* shown = sheet();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
};

TEST_F(AlertSheetTests, ShowsTheAlertAtItsSize) {
    AlertSheet& shown = present();
    ASSERT_NE(shown.detail(), nullptr);
    EXPECT_EQ(shown.detail()->alert().id, "urn:oid:sheet");
    EXPECT_EQ(shown.windowModality(), Qt::WindowModal);
    EXPECT_GE(shown.width(), 560);
    EXPECT_GE(shown.height(), 480);
    EXPECT_EQ(shown.size(), QSize(640, 640));
}

TEST_F(AlertSheetTests, DoneAndReturnCloseWithoutOtherEffect) {
    AlertSheet& first = present();
    auto* done = first.findChild<QPushButton*>(QStringLiteral("doneButton"));
    ASSERT_NE(done, nullptr);
    // Being the default button is what lets Return close the sheet in the second half.
    EXPECT_TRUE(done->isDefault());
    done->click();
    test::drainEvents();
    EXPECT_FALSE(model->presentedAlert().has_value());
    EXPECT_EQ(sheet(), nullptr);

    AlertSheet& second = present();
    // Sent to the dialog itself, whose key handling clicks the default button, so the result does
    // not depend on the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&second, &press);
    test::drainEvents();
    EXPECT_FALSE(model->presentedAlert().has_value());
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(model->section(), AppModel::Section::map);
    EXPECT_FALSE(model->mapAlertSelection().has_value());
    EXPECT_FALSE(model->mapFocus().has_value());
}

TEST_F(AlertSheetTests, ShowOnMapClosesTheSheetAndShowsTheMap) {
    // Starts on another page, because the model begins on the map and the switch would not show.
    model->setSection(AppModel::Section::journal);
    AlertSheet& shown = present();
    shown.findChild<QPushButton*>(QStringLiteral("showOnMap"))->click();
    test::drainEvents();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_FALSE(model->presentedAlert().has_value());
    EXPECT_EQ(model->section(), AppModel::Section::map);
    EXPECT_EQ(model->mapAlertSelection(), "urn:oid:sheet");
    ASSERT_TRUE(model->mapFocus().has_value());
    EXPECT_NEAR(model->mapFocus()->spanDegrees, 0.4, 1e-9);
}

TEST_F(AlertSheetTests, TheAlertsPageIsHostedAndLeftForTheMap) {
    // The hosted page reads the wall clock: an alert without an end is in force at any time.
    alert.ends.reset();
    alert.expires.reset();
    scene.answerRegional({alert});
    model->setSection(AppModel::Section::alerts);
    test::drainEvents();
    auto* page = window->findChild<AlertsView*>(QStringLiteral("page"));
    ASSERT_NE(page, nullptr);
    // No places are saved, so the narrow scope would not list the alert; it is widened before
    // selecting.
    EXPECT_TRUE(page->onlyMine());
    page->setOnlyMine(false);
    page->setSelection(alert.id);
    ASSERT_NE(page->detail(), nullptr);
    page->detail()->findChild<QPushButton*>(QStringLiteral("showOnMap"))->click();
    test::drainEvents();
    EXPECT_EQ(model->section(), AppModel::Section::map);
    // Leaving removes the page, so the old pointer must not be used and the page is looked up
    // again below.
    EXPECT_EQ(window->findChild<AlertsView*>(QStringLiteral("page")), nullptr);

    // A new visit starts again with the scope "My Locations" and no selection.
    model->setSection(AppModel::Section::alerts);
    test::drainEvents();
    page = window->findChild<AlertsView*>(QStringLiteral("page"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->onlyMine());
    EXPECT_FALSE(page->selection().has_value());
}

} // namespace
} // namespace velmora
