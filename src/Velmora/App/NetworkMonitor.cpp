#include "Velmora/App/NetworkMonitor.h"

#include "Velmora/App/ReachabilitySource.h"

#include <QMetaObject>

namespace velmora {

NetworkMonitor::NetworkMonitor(ReachabilitySource* source, QObject* parent)
    : QObject(parent), source_(source != nullptr ? source : new SystemReachability()) {
    source_->setParent(this);
    // Queued, so a report is applied only after whoever created the monitor has finished starting.
    connect(source_, &ReachabilitySource::pathChanged, this, &NetworkMonitor::applyPath,
            Qt::QueuedConnection);
    // Outcomes arrive on worker threads; the channel's lock keeps this object alive while one is
    // posted, and the destructor detaches it before the object goes.
    outcomes_ = std::make_shared<ObservedTransport::Channel>([this](bool usable) {
        QMetaObject::invokeMethod(
            this, [this, usable] { applyTransportOutcome(usable); }, Qt::QueuedConnection);
    });
}

NetworkMonitor::~NetworkMonitor() {
    outcomes_->detach();
}

std::shared_ptr<HTTPTransport> NetworkMonitor::observing(std::shared_ptr<HTTPTransport> transport) {
    return std::make_shared<ObservedTransport>(std::move(transport), outcomes_);
}

void NetworkMonitor::applyTransportOutcome(bool usable) {
    if (!source_->reportsPaths()) {
        applyPath(usable);
    }
}

void NetworkMonitor::applyPath(bool usable) {
    if (usable == isOnline_) {
        return;
    }
    isOnline_ = usable;
    emit isOnlineChanged(isOnline_);
    if (isOnline_ && onReconnect_) {
        onReconnect_();
    }
}

} // namespace velmora
