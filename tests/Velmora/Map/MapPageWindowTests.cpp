/*
 * Opens the main window on a real application model in sample mode and checks the map page from
 * end to end. Saved places come from a file written before the model starts, time is fixed, and
 * queued work runs only when the test settles it. The window lives in an inner scope because it
 * refers to the model; teardown then goes from model to workers to queue to folder.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/App/ReachabilitySource.h"
#include "Velmora/Map/LayersPanel.h"
#include "Velmora/Map/MapScreen.h"
#include "Velmora/Map/RadarBar.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/KeyInput.h"
#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Support/OfflineTransport.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/Settling.h"
#include "Velmora/Window/RootView.h"

#include <QApplication>
#include <QLabel>
#include <QWindow>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <system_error>

namespace velmora {
namespace {

// Three saved places, which have to become the three pins on the map.
constexpr const char* locationsFile = R"([
  {"id": "6B1A0C64-0D52-4E0F-9A53-1B1C8C9E0001", "name": "Buffalo",
   "coordinate": {"latitude": 42.8864, "longitude": -78.8784}, "addedAt": 750000000},
  {"id": "6B1A0C64-0D52-4E0F-9A53-1B1C8C9E0002", "name": "Orchard Park",
   "coordinate": {"latitude": 42.7676, "longitude": -78.7439}, "addedAt": 750000100},
  {"id": "6B1A0C64-0D52-4E0F-9A53-1B1C8C9E0003", "name": "Rochester",
   "coordinate": {"latitude": 43.1566, "longitude": -77.6088}, "addedAt": 750000200}
])";

// The main window on the application's model with the real sample services, a queue the test
// drains and a transport that never reaches a network.
TEST(MapPageWindow, SampleModeShowsPlacesTheSampleRadarLabelAndOpensLayersWithCtrlL) {
    const std::filesystem::path folder = test::harness::makeTemporaryFolder();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // model reads it.
    std::ofstream(folder / "locations.json") << locationsFile;
    auto queue = std::make_shared<test::ManualQueue>();
    auto workers = std::make_shared<WorkerPool>(16);
    // Runs queued and worker tasks until both are at rest. A fatal failure inside leaves only the
    // lambda, not the test.
    const auto settle = [&] { ASSERT_TRUE(test::settleWork(*queue, *workers)); };
    AppModel::Environment environment;
    environment.workers = workers;
    environment.clock = [] { return Date(727038000); };
    environment.queue = queue;
    environment.dataFolder = folder;
    environment.cacheFolder = std::nullopt;
    environment.transport = std::make_shared<test::OfflineTransport>();
    environment.reachability = std::make_unique<ReachabilitySource>();
    auto model = std::make_unique<AppModel>(std::move(environment));
    // Switched on before the first settle, so the model is already in sample mode when its queued
    // work runs.
    model->setSampleMode(true);
    settle();
    {
        RootView window(*model);
        window.resize(1360, 860);
        // Keyboard shortcuts only reach an active window, so this has to come before the key
        // presses.
        test::activate(window);
        settle();

        auto* page = window.findChild<MapScreen*>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->map()->inputs().pins.size(), 3u);
        const auto* bar = page->findChild<RadarBar*>();
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->state(), RadarBar::State::unavailable);
        EXPECT_EQ(bar->findChild<QLabel*>("attribution")->text(),
                  QStringLiteral("Radar is not simulated in Sample Data mode"));

        auto* panel = page->findChild<LayersPanel*>();
        EXPECT_FALSE(panel->isVisible());
        test::pressKey(window, Qt::Key_L, Qt::ControlModifier);
        EXPECT_TRUE(page->showLayers());
        EXPECT_TRUE(panel->isVisible());
        // While open, the panel receives the keys, so the same shortcut has to close it from there
        // too.
        test::pressKey(*panel, Qt::Key_L, Qt::ControlModifier);
        EXPECT_FALSE(page->showLayers());
        EXPECT_FALSE(panel->isVisible());
    }
    // The model goes first so that it starts no more work. The workers then stop and the queue
    // runs what they left, before the folder is removed.
    model.reset();
    workers->shutdown();
    queue->drain();
    std::error_code ignored;
    // The error_code overload does not throw, so a failed clean-up does not fail the test.
    std::filesystem::remove_all(folder, ignored);
}

} // namespace
} // namespace velmora
