#include "Velmora/Work/QtMainQueue.h"

#include <QMetaObject>
#include <QTimer>
#include <chrono>
#include <cmath>

namespace velmora {

void QtMainQueue::post(std::function<void()> work) {
    if (context_.isNull()) {
        return;
    }
    QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

std::shared_ptr<PendingCall> QtMainQueue::postAfter(double seconds, std::function<void()> work) {
    auto pending = std::make_shared<PendingCall>();
    const auto milliseconds = static_cast<int>(std::lround(std::max(0.0, seconds) * 1000.0));
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, context_,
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
