#include "Velmora/Pages/Onboarding/WelcomeView.h"
#include "Velmora/Shell/VelmoraApp.h"
#include "Velmora/Support/OfflineTransport.h"
#include "Velmora/Support/PlaceNames.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Window/RootView.h"
#include "ZodezudArir/Store/JSONFileStore.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
namespace {

// Runs the event loop until `done` holds; false when it still doesn't after some seconds.
bool processEventsUntil(const std::function<bool()>& done) {
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// The whole application on empty data folders, with the real sample data and an event loop of
// its own; live requests fail at once.
TEST(FirstStart, TheWelcomeSheetLeadsToSampleDataWithThreePlaces) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::filesystem::path root = folder.path().toStdString();
    VelmoraApp app(AppModel::Environment{
        .dataFolder = root / "data",
        .cacheFolder = root / "cache",
        .transport = std::make_shared<test::OfflineTransport>(),
        .reachability = std::make_unique<ReachabilitySource>(),
    });
    RootView& window = app.mainWindow();
    QDialog* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        sheet = window.findChild<QDialog*>("welcomeSheet");
        return sheet != nullptr && sheet->isVisible();
    }));
    ASSERT_NE(sheet->findChild<WelcomeView*>(), nullptr);

    sheet->findChild<QPushButton*>("sampleButton")->click();

    ASSERT_TRUE(processEventsUntil(
        [&] { return !app.model().showWelcome() && app.model().locations().size() == 3; }));
    EXPECT_TRUE(app.model().isSampleMode());
    EXPECT_EQ(test::placeNames(app.model().locations()),
              (std::vector<std::string>{"Buffalo", "Amherst", "Orchard Park"}));
    EXPECT_EQ(app.model().selectedLocationID(), app.model().locations().front().id);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(processEventsUntil([&] {
        const auto* welcome = window.findChild<QDialog*>("welcomeSheet");
        return welcome == nullptr || !welcome->isVisible();
    }));
    // The places file is written by the model's writer, in its own time.
    const auto saved = [&] {
        return JSONFileStore<std::vector<SavedLocation>>(root / "data" / "locations.json")
            .load({})
            .first;
    };
    EXPECT_TRUE(processEventsUntil(
        [&] { return test::placeNames(saved()) == test::placeNames(app.model().locations()); }));
}

} // namespace
} // namespace velmora
