#include "Velmora/Components/StatusStrip.h"
#include "Velmora/Shell/VelmoraApp.h"
#include "Velmora/Support/AppModelHarness.h"
#include "Velmora/Support/AppProcess.h"
#include "Velmora/Support/KeyInput.h"
#include "Velmora/Support/PresentedSheet.h"
#include "Velmora/Support/QtTestApplication.h"
#include "Velmora/Support/SilentServer.h"
#include "Velmora/Support/WeatherStates.h"
#include "Velmora/Window/RootView.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDataStream>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace velmora {
namespace {

// Offscreen, the application tests run on a screen of the X runs' size, where the main window's
// default and saved frames fit, rather than on the offscreen platform's 800 x 600. Set before
// the test environment makes the QApplication; the screen file goes with the program.
class DesktopSizedScreen {
public:
    DesktopSizedScreen() {
        if (qgetenv("QT_QPA_PLATFORM") != "offscreen") {
            return;
        }
        file_ = std::filesystem::temp_directory_path() /
                ("velmora-screen-" + std::to_string(getpid()) + ".json");
        std::ofstream(file_) << R"({"screens": [{"name": "Desktop", "x": 0, "y": 0,
            "width": 1600, "height": 1000, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QByteArray(file_.c_str()));
    }
    ~DesktopSizedScreen() {
        if (!file_.empty()) {
            std::error_code ignored;
            std::filesystem::remove(file_, ignored);
        }
    }

    DesktopSizedScreen(const DesktopSizedScreen&) = delete;
    DesktopSizedScreen& operator=(const DesktopSizedScreen&) = delete;

private:
    std::filesystem::path file_;
};

const DesktopSizedScreen desktopSizedScreen;

// The application on a model with fake services, in a fresh data folder where onboarding is
// done, so no welcome sheet is open, unless the test asks for a first start.
class Application {
public:
    explicit Application(bool onboarded = true) {
        AppSettings settings;
        settings.hasCompletedOnboarding = onboarded;
        harness.saveSettings(settings);
        harness.live.answerEverything();
        harness.sample.answerEverything();
        open();
    }

    // Ends the application and starts it again on the same data folder.
    void reopen() {
        app.reset();
        test::drainEvents();
        open();
    }

    void open() {
        app = std::make_unique<VelmoraApp>(AppModel::Environment{
            .clock = harness.clock.function(),
            .queue = harness.queue,
            .dataFolder = harness.dataFolder(),
            .cacheFolder = harness.cacheFolder(),
            .transport = harness.transport,
            .liveServices = [this](std::shared_ptr<HTTPClient>) { return harness.live.services(); },
            .sampleServices = [this](Date) { return harness.sample.services(); },
            .reachability = std::make_unique<ReachabilitySource>(),
        });
        harness.settle();
        test::drainEvents();
    }

    ~Application() {
        app.reset();
        test::drainEvents();
    }

    QList<QAction*> fileItems() const {
        for (QAction* menu : app->mainWindow().menuBar()->actions()) {
            if (menu->text() == QLatin1String("&File")) {
                return menu->menu()->actions();
            }
        }
        return {};
    }

    QAction* settingsItem() const {
        for (QAction* item : fileItems()) {
            if (item->text() == QStringLiteral("Se&ttings…")) {
                return item;
            }
        }
        return nullptr;
    }

    test::AppModelHarness harness;
    std::unique_ptr<VelmoraApp> app;
};

TEST(VelmoraApp, MainWindowOpensAtItsDefaultSizeAndKeepsTheContentMinimum) {
    Application application;
    RootView& window = application.app->mainWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Map");
    EXPECT_EQ(window.size(), QSize(1360, 860));

    window.resize(600, 400);
    test::drainEvents();
    EXPECT_GE(window.centralWidget()->width(), 1100);
    EXPECT_GE(window.centralWidget()->height(), 620);
    EXPECT_GE(window.minimumSize().width(), 1100);
    EXPECT_GE(window.minimumSize().height(), 620);
}

TEST(VelmoraApp, TheWindowComesBackWithItsFrameAndColumnWidths) {
    Application application;
    application.app->mainWindow().resize(1500, 900);
    application.app->mainWindow().setColumnWidths(280, 400);
    test::drainEvents();
    const int sidebar = application.app->mainWindow().sidebarWidth();
    const std::optional<int> inspector = application.app->mainWindow().inspectorWidth();
    ASSERT_TRUE(inspector.has_value());

    application.reopen();
    const RootView& window = application.app->mainWindow();
    EXPECT_EQ(window.size(), QSize(1500, 900));
    EXPECT_EQ(window.sidebarWidth(), sidebar);
    EXPECT_EQ(window.inspectorWidth(), inspector);
    const auto file = application.harness.dataFolder() / "window-state.json";
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(VelmoraApp, TemporariesOfKilledWindowStateSavesAreSweptAtStart) {
    Application application;
    application.app.reset();
    const auto folder = application.harness.dataFolder();
    const auto stale = folder / ".window-state.json.Ab12Cd";
    const auto recent = folder / ".window-state.json.Ef34Gh";
    for (const auto& file : {stale, recent}) {
        std::ofstream(file) << "{\"fra";
    }
    std::filesystem::last_write_time(stale, std::filesystem::file_time_type::clock::now() -
                                                std::chrono::hours(2));

    application.open();
    EXPECT_FALSE(std::filesystem::exists(stale));
    // A save may be under way in another instance.
    EXPECT_TRUE(std::filesystem::exists(recent));
}

TEST(VelmoraApp, AnUnreadableWindowStateOpensAtTheFirstSizes) {
    for (const char* contents : {"not json", "[1, 2]", R"({"frame": 7, "sidebarWidth": -3})"}) {
        SCOPED_TRACE(contents);
        Application application;
        application.app.reset();
        {
            std::ofstream out(application.harness.dataFolder() / "window-state.json");
            out << contents;
        }
        application.open();
        EXPECT_EQ(application.app->mainWindow().size(), QSize(1360, 860));
    }
}

// A frame record as QWidget::saveGeometry writes it (format 3.0) for a window at `frame`.
QByteArray savedFrame(const QRect& frame) {
    QByteArray record;
    QDataStream stream(&record, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_4_0);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << frame << frame << qint32(0)
           << quint8(0) << quint8(0) << qint32(screen.width()) << frame;
    return record;
}

TEST(VelmoraApp, ASavedFrameComesBackWithinTheScreen) {
    const int far = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        QRect frame;
    };
    for (const Case& c : {
             Case{"larger than any screen", QRect(0, 0, 99999, 99999)},
             Case{"at the largest position",
                  QRect(QPoint(far - 1200, far - 800), QPoint(far, far))},
             Case{"far to the left and above", QRect(-50000, -50000, 1200, 700)},
             Case{"wider than the screen and partly off it", QRect(-100, 40, 30000, 700)},
         }) {
        SCOPED_TRACE(c.name);
        Application application;
        application.app.reset();
        nlohmann::json record = {{"frame", savedFrame(c.frame).toBase64().toStdString()}};
        std::ofstream(application.harness.dataFolder() / "window-state.json") << record.dump();
        application.open();
        const RootView& window = application.app->mainWindow();
        const QRect available = window.screen()->availableGeometry();
        EXPECT_TRUE(available.contains(window.frameGeometry()))
            << "frame " << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
            << window.frameGeometry().width() << "x" << window.frameGeometry().height();
    }
}

TEST(VelmoraApp, SettingsItemOpensTheSettingsWindow) {
    Application application;
    QWidget& settings = application.app->settingsWindow();
    EXPECT_FALSE(settings.isVisible());
    EXPECT_TRUE(settings.isWindow());
    EXPECT_EQ(settings.windowTitle(), "Settings");

    QAction* item = application.settingsItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
    item->trigger();
    test::drainEvents();
    EXPECT_TRUE(settings.isVisible());
}

// Runs the event loop, doing the steps one after the other; gives whether the application quit
// by itself before the steps ran out (a second later).
// The timers go with the call, so none left over fires in a later one.
bool quitsDuring(const std::vector<std::function<void()>>& steps) {
    QObject timers;
    int delay = 0;
    for (const auto& step : steps) {
        QTimer::singleShot(delay += 100, &timers, step);
    }
    QTimer::singleShot(delay + 1000, &timers, [] { QCoreApplication::exit(1); });
    return QApplication::exec() == 0;
}

// Linux has no application menu, so File ends with Settings… and then Quit.
TEST(VelmoraApp, FileMenuEndsWithQuitAfterTheSettings) {
    Application application;
    const QList<QAction*> items = application.fileItems();
    ASSERT_GE(items.size(), 2);
    QAction* quit = items.back();
    EXPECT_EQ(quit->text(), QStringLiteral("&Quit"));
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(items[items.size() - 2], application.settingsItem());
    EXPECT_TRUE(quitsDuring({[quit] { quit->trigger(); }}));
}

// Every window takes Ctrl+Q, also a sheet that blocks the main window and its menu bar; a quit
// with the welcome sheet up leaves onboarding undone.
TEST(VelmoraApp, ControlQQuitsFromEveryWindow) {
    struct Case {
        const char* name;
        bool onboarded;
        std::function<QWidget*(VelmoraApp&)> open;
    };
    const Case cases[] = {
        {"main window", true, [](VelmoraApp& app) { return &app.mainWindow(); }},
        {"settings window", true,
         [](VelmoraApp& app) {
             app.showSettings();
             return &app.settingsWindow();
         }},
        {"welcome sheet", false,
         [](VelmoraApp& app) { return test::presentedSheet(app.mainWindow(), "welcomeSheet"); }},
        {"add-location sheet", true,
         [](VelmoraApp& app) {
             app.model().setShowAddLocation(true);
             return test::presentedSheet(app.mainWindow(), "addLocationSheet");
         }},
        {"rename sheet", true,
         [](VelmoraApp& app) {
             app.model().setRenamingLocation(test::savedPlace("Buffalo", test::buffalo));
             return test::presentedSheet(app.mainWindow(), "renameSheet");
         }},
        {"alert sheet", true,
         [](VelmoraApp& app) {
             app.model().setPresentedAlert(
                 test::activeAlert("alert-1", "Lake Effect Snow Warning"));
             return test::presentedSheet(app.mainWindow(), "alertSheet");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application application(c.onboarded);
        QWidget* window = c.open(*application.app);
        test::drainEvents();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(window->isVisible());
        test::activate(*window);
        // Made active again right before the key: on a shared X server without a window manager
        // another test's window may have taken the focus meanwhile.
        EXPECT_TRUE(quitsDuring({[window] {
            QApplication::setActiveWindow(window);
            test::pressKey(*window, Qt::Key_Q, Qt::ControlModifier);
        }}));
        EXPECT_EQ(application.app->model().settings().hasCompletedOnboarding, c.onboarded);
    }
}

TEST(VelmoraApp, SheetsAreTitledByWhatTheyAre) {
    Application first(false);
    test::drainEvents();
    const QDialog* welcome = test::presentedSheet(first.app->mainWindow(), "welcomeSheet");
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->windowTitle(), "Welcome to Velmora");

    Application application;
    application.app->model().setShowAddLocation(true);
    const QDialog* addLocation =
        test::presentedSheet(application.app->mainWindow(), "addLocationSheet");
    ASSERT_NE(addLocation, nullptr);
    EXPECT_EQ(addLocation->windowTitle(), "Add Location");
    application.app->model().setShowAddLocation(false);
    application.app->model().setPresentedAlert(
        test::activeAlert("alert-1", "Lake Effect Snow Warning"));
    const QDialog* alert = test::presentedSheet(application.app->mainWindow(), "alertSheet");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), "Lake Effect Snow Warning");
}

// The settings window opens over the main window and closes by Escape or Ctrl+W.
TEST(VelmoraApp, SettingsWindowOpensOverTheMainWindowAndClosesByKey) {
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        Application application;
        application.app->mainWindow().move(200, 100);
        application.app->showSettings();
        QWidget& settings = application.app->settingsWindow();
        test::activate(settings);
        EXPECT_TRUE(application.app->mainWindow().frameGeometry().contains(
            settings.frameGeometry().center()));

        QApplication::setActiveWindow(&settings);
        test::pressKey(settings, key.key(), key.keyboardModifiers());
        EXPECT_FALSE(settings.isVisible());
    }
}

TEST(VelmoraApp, ClosingTheOnlyWindowQuits) {
    Application application;
    EXPECT_TRUE(quitsDuring({[&] { application.app->mainWindow().close(); }}));
}

TEST(VelmoraApp, ClosingTheMainWindowWhileSettingsAreOpenQuitsOnlyWithTheSettings) {
    Application application;
    bool settingsStillOpen = false;
    bool quit = quitsDuring({
        [&] { application.app->showSettings(); },
        [&] { application.app->mainWindow().close(); },
        [&] { settingsStillOpen = application.app->settingsWindow().isVisible(); },
    });
    EXPECT_FALSE(quit);
    EXPECT_TRUE(settingsStillOpen);

    quit = quitsDuring({[&] { application.app->settingsWindow().close(); }});
    EXPECT_TRUE(quit);
}

TEST(VelmoraApp, BothWindowsShowTheOneModel) {
    Application application;
    auto& strip =
        *application.app->mainWindow().findChild<StatusStrip*>(QStringLiteral("connectionStrip"));
    EXPECT_FALSE(strip.isVisible());

    application.app->model().setSampleMode(true);
    application.harness.settle();
    EXPECT_TRUE(strip.isVisible());
    EXPECT_EQ(strip.content().style, StatusStrip::Style::sample);
}

// Three saved places and onboarding done, so the first pass loads places at once.
void writeSavedPlaces(const QTemporaryDir& home) {
    const std::filesystem::path folder =
        std::filesystem::path(home.filePath(QStringLiteral("data")).toStdString()) / "Velmora";
    std::filesystem::create_directories(folder);
    std::vector<SavedLocation> places;
    for (const auto& [name, latitude, longitude] :
         {std::tuple{"Buffalo", 42.8864, -78.8784}, std::tuple{"Erie", 42.1292, -80.0851},
          std::tuple{"Watertown", 43.9748, -75.9108}}) {
        places.push_back(test::savedPlace(name, Coordinate{latitude, longitude}));
    }
    JSONFileStore<std::vector<SavedLocation>>(folder / "locations.json").save(places);
    AppSettings settings;
    settings.hasCompletedOnboarding = true;
    JSONFileStore<AppSettings>(folder / "settings.json").save(settings);
}

// Waits until the process catches SIGTERM (its start-up installed the handler), as the kernel
// reports it in /proc; before that, a terminate ends the process by the signal's default action.
bool waitUntilCatchingTerminate(qint64 pid) {
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < giveUpAt) {
        std::ifstream file(status);
        if (!file) {
            return false; // the process is gone
        }
        for (std::string line; std::getline(file, line);) {
            if (line.starts_with("SigCgt:") &&
                (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(VelmoraProcess, RunsUntilTerminatedThenExitsCleanly) {
    const QString binary = QStringLiteral(VELMORA_APP_BINARY);
    ASSERT_TRUE(QFileInfo(binary).isExecutable()) << "No application at " << binary.toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QProcessEnvironment environment = test::processEnvironment(home, test::closedPort());

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(binary, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    // Still running once its handler is in place: it did not end by itself at start.
    ASSERT_TRUE(waitUntilCatchingTerminate(process.processId())) << "No SIGTERM handler";

    process.terminate();
    ASSERT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // Nothing is written at start or at quit.
    const std::filesystem::path dataFolder = home.filePath(QStringLiteral("data")).toStdString();
    EXPECT_FALSE(std::filesystem::exists(dataFolder / "Velmora" / "settings.json"));
    EXPECT_FALSE(std::filesystem::exists(dataFolder / "Velmora" / "locations.json"));
}

// Quits the application at random moments of its first loads, while every request hangs on a
// proxy that accepts connections and never answers: each quit stops the workers, and the process
// ends cleanly without touching anything already torn down. Each run has a proxy of its own, and
// its pause starts only once its first request has reached it, so a slow start on a loaded
// machine does not eat the pause.
TEST(VelmoraProcess, QuitsCleanlyAtAnyMomentWhileRequestsHang) {
    const QString binary = QStringLiteral(VELMORA_APP_BINARY);
    ASSERT_TRUE(QFileInfo(binary).isExecutable()) << "No application at " << binary.toStdString();
    const unsigned seed = std::random_device()();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayMilliseconds(0, 1200);
    constexpr int quits = 50;
    constexpr int side = 5;
    int handledQuits = 0;
    int connections = 0;
    for (int round = 0; round < quits / side; ++round) {
        std::vector<std::unique_ptr<QTemporaryDir>> homes;
        std::vector<std::unique_ptr<test::SilentServer>> proxies;
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int run = 0; run < side; ++run) {
            homes.push_back(std::make_unique<QTemporaryDir>());
            writeSavedPlaces(*homes.back());
            proxies.push_back(std::make_unique<test::SilentServer>());
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->setProcessEnvironment(
                test::processEnvironment(*homes.back(), proxies.back()->port()));
            processes.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            processes.back()->start(binary, {});
        }
        for (int run = 0; run < side; ++run) {
            QProcess& process = *processes[run];
            ASSERT_TRUE(process.waitForStarted(10000));
            EXPECT_TRUE(proxies[run]->waitForConnection(std::chrono::minutes(2)))
                << "No request reached the proxy; seed " << seed;
            // waitForFinished doubles as the random pause; an end before the quit is a failure.
            EXPECT_FALSE(process.waitForFinished(delayMilliseconds(random)))
                << "The application ended by itself; seed " << seed;
            process.terminate();
        }
        for (int run = 0; run < side; ++run) {
            QProcess& process = *processes[run];
            ASSERT_TRUE(process.waitForFinished(30000)) << "seed " << seed;
            // A quit that comes before the application has set up its handler ends it by the
            // signal's default action, touching nothing; any other signal is a crash.
            if (process.exitStatus() == QProcess::CrashExit) {
                EXPECT_EQ(process.exitCode(), SIGTERM) << "seed " << seed;
            } else {
                EXPECT_EQ(process.exitCode(), 0) << "seed " << seed;
                ++handledQuits;
            }
            connections += proxies[run]->connectionCount();
        }
    }
    EXPECT_GT(connections, 0) << "No request reached the proxy";
    EXPECT_GE(handledQuits, quits / 2) << "Too few quits came after start-up; seed " << seed;
}

} // namespace
} // namespace velmora
