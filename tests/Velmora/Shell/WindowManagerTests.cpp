#include "Velmora/Support/AppProcess.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

// The application on an X server with a real window manager (openbox, which a fixture starts):
// what only a window manager decides, the stacking of the windows and which one is active, read
// as every freedesktop tool reads it, from the root window's properties.
namespace velmora {
namespace {

using namespace std::chrono_literals;

// The display of the fixture's X server with its window manager; none outside the fixture.
std::optional<QString> windowManagerDisplay() {
    const QByteArray displayFile = qgetenv("VELMORA_WM_DISPLAY_FILE");
    QFile file(QString::fromLocal8Bit(displayFile));
    if (displayFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QString display = QString::fromLocal8Bit(file.readAll().trimmed());
    return display.isEmpty() ? std::nullopt : std::optional(display);
}

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit = 30s) {
    const auto giveUpAt = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUpAt) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A connection of the test's own to the X server, reading the window manager's properties.
class Display {
public:
    explicit Display(const QString& name) : connection_(xcb_connect(qPrintable(name), nullptr)) {
        if (xcb_connection_has_error(connection_) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        }
    }
    ~Display() { xcb_disconnect(connection_); }

    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool isOpen() const { return root_ != XCB_NONE; }

    std::vector<xcb_window_t> windows(xcb_window_t window, const char* property) {
        const xcb_atom_t atom = this->atom(property);
        const auto cookie =
            xcb_get_property(connection_, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(connection_, cookie, nullptr), &std::free);
        if (!reply || reply->format != 32) {
            return {};
        }
        const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    // The windows the window manager manages, bottom first.
    std::vector<xcb_window_t> stacking() { return windows(root_, "_NET_CLIENT_LIST_STACKING"); }
    xcb_window_t activeWindow() { return first(windows(root_, "_NET_ACTIVE_WINDOW")); }
    xcb_window_t transientFor(xcb_window_t window) {
        return first(windows(window, "WM_TRANSIENT_FOR"));
    }
    std::optional<qint64> processID(xcb_window_t window) {
        const auto values = windows(window, "_NET_WM_PID");
        return values.empty() ? std::nullopt : std::optional<qint64>(values.front());
    }

    xcb_window_t inputFocus() {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr),
            &std::free);
        return reply ? reply->focus : XCB_NONE;
    }

    // Where a point of the window lies on the screen.
    std::pair<int, int> onScreen(xcb_window_t window, int x, int y) {
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
            xcb_translate_coordinates_reply(
                connection_, xcb_translate_coordinates(connection_, window, root_, x, y), nullptr),
            &std::free);
        return reply ? std::pair<int, int>(reply->dst_x, reply->dst_y) : std::pair(-1, -1);
    }

    // Asks the window manager to close the window, as its close button does.
    void requestClose(xcb_window_t window) {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = atom("_NET_CLOSE_WINDOW");
        request.data.data32[1] = 2; // from a pager or the user
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection_);
    }

    // Returns once the window manager has handled every event that reached it before: it answers
    // a frame-extents request for a window of the test's own, in turn.
    bool waitForWindowManager() {
        const xcb_window_t probe = xcb_generate_id(connection_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, probe, root_, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = probe;
        request.type = atom("_NET_REQUEST_FRAME_EXTENTS");
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
        xcb_flush(connection_);
        const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
        const bool answered = waitFor(
            [&] {
                pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
                ::poll(&descriptor, 1, 10);
                while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                    const bool isAnswer =
                        (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                        reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == extents;
                    std::free(event);
                    if (isAnswer) {
                        return true;
                    }
                }
                return false;
            },
            10s);
        xcb_destroy_window(connection_, probe);
        xcb_flush(connection_);
        return answered;
    }

private:
    static xcb_window_t first(const std::vector<xcb_window_t>& values) {
        return values.empty() ? XCB_NONE : values.front();
    }

    xcb_atom_t atom(const char* name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                connection_,
                xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
                nullptr),
            &std::free);
        return reply ? reply->atom : XCB_NONE;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
};

// Synthesised input that the X server treats as the user's, so the window manager sees it too.
bool xdotool(const QString& display, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(environment);
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(10000) && tool.exitCode() == 0;
}

// The application's main window and its sheet, once both are managed.
struct Windows {
    xcb_window_t main = XCB_NONE;
    xcb_window_t sheet = XCB_NONE;
};

std::optional<Windows> windowsOf(Display& display, qint64 pid) {
    Windows found;
    for (const xcb_window_t window : display.stacking()) {
        if (display.processID(window) != pid) {
            continue;
        }
        if (display.transientFor(window) == XCB_NONE) {
            found.main = window;
        } else {
            found.sheet = window;
        }
    }
    if (found.main == XCB_NONE || found.sheet == XCB_NONE ||
        display.transientFor(found.sheet) != found.main) {
        return std::nullopt;
    }
    return found;
}

// The sheet is the active window, holds the keyboard focus and is stacked above its window.
bool sheetIsInFront(Display& display, const Windows& windows) {
    const auto stacking = display.stacking();
    const auto main = std::find(stacking.begin(), stacking.end(), windows.main);
    const auto sheet = std::find(stacking.begin(), stacking.end(), windows.sheet);
    return display.activeWindow() == windows.sheet && display.inputFocus() == windows.sheet &&
           main != stacking.end() && sheet != stacking.end() && sheet > main;
}

bool onboardingEnded(const QTemporaryDir& home) {
    return std::filesystem::exists(
        std::filesystem::path(home.filePath(QStringLiteral("data")).toStdString()) / "Velmora" /
        "settings.json");
}

class WindowManager : public testing::Test {
protected:
    void SetUp() override {
        const auto name = windowManagerDisplay();
        if (!name) {
            GTEST_SKIP() << "No X server with a window manager could be started (are Xvfb, "
                            "openbox and xprop installed?)";
        }
        displayName = *name;
        display = std::make_unique<Display>(displayName);
        ASSERT_TRUE(display->isOpen()) << "Cannot open " << displayName.toStdString();
        ASSERT_TRUE(QFileInfo(QStringLiteral(VELMORA_APP_BINARY)).isExecutable());
    }

    // The application on an empty data folder in `home`; its requests fail at once.
    void start(QProcess& process, const QTemporaryDir& home) const {
        QProcessEnvironment environment = test::processEnvironment(home, test::closedPort());
        environment.insert(QStringLiteral("DISPLAY"), displayName);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(VELMORA_APP_BINARY), {});
    }

    // Starts the application and waits for its main window and welcome sheet to be managed;
    // none when they never are.
    std::optional<Windows> launch(QProcess& process, const QTemporaryDir& home) const {
        start(process, home);
        std::optional<Windows> windows;
        if (process.waitForStarted(10000)) {
            waitFor(
                [&] { return (windows = windowsOf(*display, process.processId())).has_value(); });
        }
        return windows;
    }

    // Waits for the application to end and tells whether it ended normally.
    static bool endsCleanly(QProcess& process) {
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    QString displayName;
    std::unique_ptr<Display> display;
};

// At first start the welcome sheet comes up in front of the main window with the focus, stays
// there when the user clicks the main window's sidebar, and Ctrl+Q in it ends the application
// without ending onboarding. Twenty starts, as the window manager's timing varies.
TEST_F(WindowManager, TheWelcomeSheetStaysInFrontAndQuitsWithControlQ) {
    for (int run = 1; run <= 20; ++run) {
        SCOPED_TRACE("start " + std::to_string(run));
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        QProcess process;
        const std::optional<Windows> windows = launch(process, home);
        ASSERT_TRUE(windows) << "The main window and its sheet never appeared";
        EXPECT_TRUE(waitFor([&] { return sheetIsInFront(*display, *windows); }))
            << "The welcome sheet is not the active window in front";

        const auto [x, y] = display->onScreen(windows->main, 100, 400);
        ASSERT_TRUE(xdotool(displayName,
                            {QStringLiteral("mousemove"), QString::number(x), QString::number(y),
                             QStringLiteral("click"), QStringLiteral("1")}));
        ASSERT_TRUE(display->waitForWindowManager());
        EXPECT_TRUE(waitFor([&] { return sheetIsInFront(*display, *windows); }))
            << "A click on the sidebar left the welcome sheet behind or without the focus";

        ASSERT_TRUE(xdotool(displayName, {QStringLiteral("key"), QStringLiteral("ctrl+q")}));
        ASSERT_TRUE(endsCleanly(process)) << "Ctrl+Q did not end the application cleanly";
        EXPECT_FALSE(onboardingEnded(home)) << "Quitting ended onboarding";
        if (HasFailure()) {
            return;
        }
    }
}

// The close button of the main window works under the welcome sheet: the application ends
// without ending onboarding.
TEST_F(WindowManager, TheMainWindowClosesUnderTheWelcomeSheet) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess process;
    const std::optional<Windows> windows = launch(process, home);
    ASSERT_TRUE(windows);

    display->requestClose(windows->main);
    ASSERT_TRUE(endsCleanly(process)) << "The close button did not end the application cleanly";
    EXPECT_FALSE(onboardingEnded(home));
}

} // namespace
} // namespace velmora
