#include "Velmora/Support/QtTestApplication.h"

#include "Velmora/Work/WorkerPool.h"

#include <QApplication>
#include <QFile>
#include <QThreadPool>
#include <gtest/gtest.h>

// On a real X server Qt's accessibility bridge keeps a D-Bus buffer until exit, which is not ours
// to free; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace velmora::test {
namespace {

// Every Qt test program gets one QApplication for its whole run (offscreen under ctest).
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (!useTheTestXServer()) {
            GTEST_SKIP()
                << "No X server could be started for the window tests (is Xvfb installed?)";
        }
        // Map pages made by window tests load their base tiles from a closed local port rather
        // than from the internet.
        if (!qEnvironmentVariableIsSet("VELMORA_TILE_URL")) {
            qputenv("VELMORA_TILE_URL", "http://127.0.0.1:9/{z}/{x}/{y}.png");
        }
        if (QApplication::instance() == nullptr) {
            application_ = new QApplication(argc_, argv_);
        }
    }
    void TearDown() override {
        // Workers paint (the radar is scaled in the background) and Qt scales large images on its
        // global thread pool: both end here, before the application they paint with, as in main.
        WorkerPool::shared()->shutdown();
        QThreadPool::globalInstance()->waitForDone();
        delete application_;
        application_ = nullptr;
    }

private:
    // The X window runs of a test program name the file in which the fixture left the display of
    // its X server; every other run stays offscreen.
    static bool useTheTestXServer() {
        const QByteArray displayFile = qgetenv("VELMORA_XVFB_DISPLAY_FILE");
        if (displayFile.isEmpty()) {
            return true;
        }
        QFile file(QString::fromLocal8Bit(displayFile));
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
        const QByteArray display = file.readAll().trimmed();
        if (display.isEmpty()) {
            return false;
        }
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }

    int argc_ = 1;
    char name_[16] = "velmora-tests";
    char* argv_[2] = {name_, nullptr};
    QApplication* application_ = nullptr;
};

const auto* const environment = testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

void drainEvents() {
    for (int round = 0; round < 100; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace velmora::test
