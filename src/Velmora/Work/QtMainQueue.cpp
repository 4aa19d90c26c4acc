#include "Velmora/Work/QtMainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <mutex>

namespace velmora {
namespace {

// Qt hands a posted call to the GUI thread under a lock of its own that ThreadSanitizer cannot see,
// as the system's Qt is not built with it. Building the call under this lock, and passing it once
// before the call runs, makes that handoff visible, so races in the calls themselves still show.
std::mutex& handoffLock() {
    static std::mutex lock;
    return lock;
}

} // namespace

QtMainQueue::QtMainQueue(QObject* context)
    : context_(std::make_shared<const QPointer<QObject>>(context)) {}

void QtMainQueue::post(std::function<void()> work) {
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr) {
        return;
    }
    const std::lock_guard handoff(handoffLock());
    QMetaObject::invokeMethod(
        application,
        [context = context_, work = std::move(work)] {
            { const std::lock_guard takenUp(handoffLock()); }
            if (!context->isNull()) {
                work();
            }
        },
        Qt::QueuedConnection);
}

std::shared_ptr<PendingCall> QtMainQueue::postAfter(double seconds, std::function<void()> work) {
    auto pending = std::make_shared<PendingCall>();
    const auto milliseconds = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, context_->data(),
                       [pending, work = std::move(work)] {
                           if (!pending->isCancelled()) {
                               work();
                           }
                       });
    return pending;
}

double QtMainQueue::steadySeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace velmora
