#include "Velmora/Support/QtTestApplication.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace velmora::test {
namespace {

// Every Qt test program gets one QApplication for its whole run (offscreen under ctest).
class QtEnvironment : public testing::Environment {
public:
    void SetUp() override {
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
        delete application_;
        application_ = nullptr;
    }

private:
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
