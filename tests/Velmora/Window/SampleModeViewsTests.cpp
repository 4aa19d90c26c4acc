/*
 * Runs the sidebar and the inspector together on one model with the real sample services and
 * checks the texts a user would see. Each test turns on sample mode, waits for the loads and then
 * reads the sidebar's item data or the inspector's labels. Both views depend on the model alone,
 * so selecting a row in one shows up in the other through it. The model and the views share one
 * fixed clock, which makes ages and times in the expected texts exact.
 */
#include "Velmora/App/AppModel.h"
#include "Velmora/App/PlaceLoading.h"
#include "Velmora/App/ReachabilitySource.h"
#include "Velmora/Components/SourceLine.h"
#include "Velmora/Pages/Inspector/InspectorView.h"
#include "Velmora/Pages/Inspector/LocationDetail.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/ManualQueue.h"
#include "Velmora/Support/OfflineTransport.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Window/LocationRow.h"
#include "Velmora/Window/SidebarItemModel.h"
#include "Velmora/Window/SidebarView.h"

#include <QAbstractButton>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace velmora {
namespace {

// 2024-01-15 19:00 UTC, 2 PM in Buffalo: the sample scenario starts on this hour.
const Date now(727038000);

// Three Western New York places; only Orchard Park lies in the sample warning's area.
constexpr const char* locationsFile = R"([
  {"id": "6B1A0C64-0D52-4E0F-9A53-1B1C8C9E0001", "name": "Buffalo",
   "coordinate": {"latitude": 42.8864, "longitude": -78.8784}, "addedAt": 750000000},
  {"id": "6B1A0C64-0D52-4E0F-9A53-1B1C8C9E0002", "name": "Orchard Park",
   "coordinate": {"latitude": 42.7676, "longitude": -78.7439}, "subtitle": "Erie County, NY",
   "addedAt": 750000100},
  {"id": "6B1A0C64-0D52-4E0F-9A53-1B1C8C9E0003", "name": "Rochester",
   "coordinate": {"latitude": 43.1566, "longitude": -77.6088}, "addedAt": 750000200}
])";

// The application's model on the real sample services, with a data folder of its own, a queue
// the test drains and a transport that never reaches a network.
class SampleModeViewsTests : public testing::Test {
protected:
    // The places have to be on disk before the model is constructed with this folder. The
    // temporary stream is closed at the end of its statement, so the file is complete by then.
    void SetUp() override {
        std::ofstream(folder / "locations.json") << locationsFile;
        AppModel::Environment environment;
        environment.clock = [] { return now; };
        // The queue and the workers are shared with the model. The fixture keeps its own pointers
        // to run them to the end during a test and to shut them down after the model is gone.
        environment.queue = queue;
        environment.dataFolder = folder;
        environment.cacheFolder = std::nullopt;
        environment.transport = std::make_shared<test::OfflineTransport>();
        environment.reachability = std::make_unique<ReachabilitySource>();
        environment.workers = workers;
        model = std::make_unique<AppModel>(std::move(environment));
        sidebar = std::make_unique<SidebarView>(*model, nullptr, [] { return now; });
        inspector = std::make_unique<InspectorView>(*model, nullptr, [] { return now; });
    }

    // The order matters. The views refer to the model and go first, then the model itself.
    // Shutting down the workers before draining means that nothing new can be posted while
    // leftover tasks run. The folder is removed last, when no task can still be using it, and an
    // error in doing so is ignored so that it can't fail the test.
    void TearDown() override {
        inspector.reset();
        sidebar.reset();
        model.reset();
        workers->shutdown();
        queue->drain();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    // Asks for fetched data as well as for idle loads, because a load that failed or never started
    // is idle too. With no places at all this would be true.
    bool everyPlaceLoaded() const {
        return std::all_of(model->locations().begin(), model->locations().end(),
                           [this](const SavedLocation& place) {
                               const LocationWeather weather = model->weather(place.id);
                               return weather.observation.fetched && weather.hourly.fetched &&
                                      !isPlaceLoading(weather) && !weather.hourly.isLoading;
                           });
    }
    // Settling alone shows that the work has ended, not that it succeeded, hence the second check.
    void letTheLoadsFinish() {
        ASSERT_TRUE(test::settleWork(*queue, *workers));
        ASSERT_TRUE(everyPlaceLoaded());
    }

    // Places are numbered from 0, but in the list they follow other rows, so the offset of the
    // first place row is added.
    LocationRow row(int place) const {
        return sidebar->items()
            ->index(SidebarItemModel::firstPlaceRow + place)
            .data(SidebarItemModel::LocationRowRole)
            .value<LocationRow>();
    }
    // A missing label yields a text such as "(no subtitle)", so a failed comparison names the
    // label instead of crashing on a null pointer.
    std::string detailText(const char* label) const {
        const auto* found = inspector->detail()->findChild<QLabel*>(label);
        return found != nullptr ? found->text().toStdString() : "(no " + std::string(label) + ")";
    }
    std::vector<SourceLine*> shownSourceLines() const {
        std::vector<SourceLine*> shown;
        for (SourceLine* line : inspector->detail()->findChildren<SourceLine*>()) {
            // The inspector is never shown in these tests, so isVisible() would be false for each
            // line. isVisibleTo() asks whether the line would appear if the detail view did.
            if (line->isVisibleTo(inspector->detail())) {
                shown.push_back(line);
            }
        }
        return shown;
    }

    std::filesystem::path folder = test::harness::makeTemporaryFolder();
    std::shared_ptr<test::ManualQueue> queue = std::make_shared<test::ManualQueue>();
    std::shared_ptr<WorkerPool> workers = std::make_shared<WorkerPool>(64);
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SidebarView> sidebar;
    std::unique_ptr<InspectorView> inspector;
};

TEST_F(SampleModeViewsTests, SidebarShowsEachPlacesSampleWeather) {
    model->setSampleMode(true);
    letTheLoadsFinish();
    test::drainEvents();

    struct Expected {
        std::string name;
        LocationRow::Status status;
        std::string statusText;
        std::string temperature;
        std::string spoken;
    };
    // Where a place has an alert, as Orchard Park does, the alert's name takes over the status
    // text; the conditions are then found just in the spoken value, placed before the alert.
    const Expected expected[] = {
        {"Buffalo", LocationRow::Status::conditions, "Light Snow (sample)", "23\u00B0",
         "23\u00B0F observed, Light Snow (sample)"},
        {"Orchard Park", LocationRow::Status::alert, "Lake Effect Snow Warning", "22\u00B0",
         "22\u00B0F observed, Heavy Snow (sample), Lake Effect Snow Warning"},
        {"Rochester", LocationRow::Status::conditions, "Light Snow (sample)", "24\u00B0",
         "24\u00B0F observed, Light Snow (sample)"},
    };
    for (int place = 0; place < 3; ++place) {
        const Expected& e = expected[place];
        SCOPED_TRACE(e.name);
        const LocationRow shown = row(place);
        EXPECT_EQ(shown.name, e.name);
        EXPECT_EQ(shown.status, e.status);
        EXPECT_EQ(shown.statusText, e.statusText);
        EXPECT_EQ(shown.temperature, e.temperature);
        EXPECT_FALSE(shown.showsSpinner);
        EXPECT_EQ(shown.accessibilityValue, e.spoken);
    }
    const QModelIndex alerts = sidebar->items()->pageIndex(AppModel::Section::alerts);
    // The badge counts alerts, not places: three places are listed and one of them has a warning.
    EXPECT_EQ(alerts.data(SidebarItemModel::BadgeRole).toInt(), 1);
    EXPECT_EQ(sidebar->findChild<QLabel*>("footerText")->text(),
              QStringLiteral("Sample data mode"));
}

TEST_F(SampleModeViewsTests, InspectorShowsTheSelectedPlaceLabelledAsSample) {
    model->setSampleMode(true);
    letTheLoadsFinish();
    ASSERT_NE(inspector->detail(), nullptr);

    EXPECT_EQ(detailText("name"), "Buffalo");
    EXPECT_EQ(detailText("temperature"), "23\u00B0");
    EXPECT_EQ(detailText("conditions"), "Light Snow (sample)");
    // rfind() with position 0 can match only at the start, so this tests the prefix and leaves the
    // temperature open.
    EXPECT_EQ(detailText("feelsLike").rfind("Feels like ", 0), 0u);
    EXPECT_EQ(detailText("noAlertsText"), "No active alerts \u00B7 checked just now");
    EXPECT_EQ(inspector->detail()->findChildren<QWidget*>("hourCell").size(), 12);

    const auto* observationSource =
        inspector->detail()->findChild<SourceLine*>("observationSource");
    // The age follows from the fixed clock: 2:00 PM minus 1:42 PM is 18 minutes.
    EXPECT_EQ(observationSource->findChild<QLabel*>("text")->text().toStdString(),
              "Observed \u00B7 SAMPLE Sample station, 0 mi away \u00B7 1:42 PM EST (18 min ago)");
    // Every block of data says it is sample data.
    const auto lines = shownSourceLines();
    // The count comes first because the loop below would pass without checking anything if no line
    // were shown.
    EXPECT_EQ(lines.size(), 4u);
    for (const SourceLine* line : lines) {
        SCOPED_TRACE(line->objectName().toStdString());
        EXPECT_EQ(line->content().source, DataSource::sample);
        EXPECT_TRUE(line->findChild<QLabel*>("sampleBadge")->isVisibleTo(line));
    }
}

TEST_F(SampleModeViewsTests, PickingAPlaceInTheSidebarShowsItsAlertInTheInspector) {
    model->setSampleMode(true);
    letTheLoadsFinish();
    // Row 1 after the first place row is Orchard Park. ClearAndSelect drops the previous
    // selection, and no wait is needed afterwards because the weather of all three places has
    // already loaded.
    sidebar->list()->selectionModel()->select(
        sidebar->items()->index(SidebarItemModel::firstPlaceRow + 1),
        QItemSelectionModel::ClearAndSelect);

    EXPECT_EQ(detailText("name"), "Orchard Park");
    EXPECT_EQ(detailText("subtitle"), "Erie County, NY");
    EXPECT_EQ(detailText("conditions"), "Heavy Snow (sample)");
    const auto rows = inspector->detail()->findChildren<QAbstractButton*>("alertRow");
    // Stops the test unless there is exactly one row, since front() below needs one.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.front()->accessibleName().toStdString(),
              "Lake Effect Snow Warning, Until Tue 8:00 PM EST");
    // The click doesn't open anything here: it hands the alert to the model, which is where the
    // result is read.
    rows.front()->click();
    ASSERT_TRUE(model->presentedAlert().has_value());
    EXPECT_EQ(model->presentedAlert()->event, "Lake Effect Snow Warning");
    EXPECT_EQ(inspector->detail()->findChild<SourceLine*>("alertsSource")->content().source,
              DataSource::sample);
}

} // namespace
} // namespace velmora
