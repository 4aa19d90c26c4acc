#pragma once

#include "Velmora/Work/MainQueue.h"

#include <QObject>
#include <QPointer>

namespace velmora {

// Posts through the Qt event loop of the thread that owns `context` (the GUI thread). Calls posted
// after `context` is gone are dropped.
class QtMainQueue : public MainQueue {
public:
    explicit QtMainQueue(QObject* context) : context_(context) {}

    void post(std::function<void()> work) override;
    std::shared_ptr<PendingCall> postAfter(double seconds, std::function<void()> work) override;
    double steadySeconds() const override;

private:
    QPointer<QObject> context_;
};

} // namespace velmora
