#include "Velmora/App/ReachabilitySource.h"

#include <QMetaObject>
#include <QNetworkInformation>

namespace velmora {

namespace {

// Only a path with internet access counts as usable; a local-only link or a disconnected one does
// not. An unknown state says nothing, so it is not reported.
void report(SystemReachability* source, QNetworkInformation::Reachability reachability) {
    using R = QNetworkInformation::Reachability;
    if (reachability == R::Unknown) {
        return;
    }
    emit source->pathChanged(reachability == R::Online);
}

} // namespace

SystemReachability::SystemReachability(QObject* parent) : ReachabilitySource(parent) {
    if (!QNetworkInformation::loadDefaultBackend()) {
        return;
    }
    auto* information = QNetworkInformation::instance();
    if (information == nullptr) {
        return;
    }
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) { report(this, reachability); });
    // The current state is delivered like any later change: after the caller's start-up returns.
    QMetaObject::invokeMethod(
        this, [this, information] { report(this, information->reachability()); },
        Qt::QueuedConnection);
}

bool SystemReachability::reportsPaths() const {
    const auto* information = QNetworkInformation::instance();
    return information != nullptr &&
           information->reachability() != QNetworkInformation::Reachability::Unknown;
}

} // namespace velmora
