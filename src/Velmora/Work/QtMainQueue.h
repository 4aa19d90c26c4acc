#pragma once

#include "Velmora/Work/MainQueue.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace velmora {

// Posts through the Qt event loop of the application object (the GUI thread). Calls posted after
// `context` is gone are dropped: the receiver is checked on the GUI thread only, because a QPointer
// must not be read off its object's thread, so posting is safe from any thread while `context`
// is being destroyed.
class QtMainQueue : public MainQueue {
public:
    explicit QtMainQueue(QObject* context);

    void post(std::function<void()> work) override;
    std::shared_ptr<PendingCall> postAfter(double seconds, std::function<void()> work) override;
    double steadySeconds() const override;

private:
    // Shared with every posted call; its pointer is read and written on the GUI thread only.
    std::shared_ptr<const QPointer<QObject>> context_;
};

} // namespace velmora
