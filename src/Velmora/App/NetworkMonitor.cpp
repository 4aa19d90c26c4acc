#include "Velmora/App/NetworkMonitor.h"

#include "Velmora/App/ReachabilitySource.h"

namespace velmora {

NetworkMonitor::NetworkMonitor(ReachabilitySource* source, QObject* parent) : QObject(parent) {
    if (source == nullptr) {
        source = new SystemReachability();
    }
    source->setParent(this);
    // Queued, so a report is applied only after whoever created the monitor has finished starting.
    connect(source, &ReachabilitySource::pathChanged, this, &NetworkMonitor::applyPath,
            Qt::QueuedConnection);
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
