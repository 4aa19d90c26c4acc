#pragma once

#include "Velmora/App/ObservedTransport.h"

#include <QObject>
#include <functional>
#include <memory>

namespace velmora {

class ReachabilitySource;

// Whether the network is usable, and what to do when it comes back after an outage. It only
// informs the display and triggers a refresh; it never holds a request back.
class NetworkMonitor : public QObject {
    Q_OBJECT
public:
    // Takes ownership of `source`; with none, the system's reachability is watched.
    explicit NetworkMonitor(ReachabilitySource* source = nullptr, QObject* parent = nullptr);
    ~NetworkMonitor() override;

    bool isOnline() const { return isOnline_; }
    void setOnReconnect(std::function<void()> action) { onReconnect_ = std::move(action); }

    // The transport to send requests through: while the system reports no path, their outcomes
    // tell whether the network is usable.
    std::shared_ptr<HTTPTransport> observing(std::shared_ptr<HTTPTransport> transport);

signals:
    void isOnlineChanged(bool isOnline);

private:
    void applyPath(bool usable);
    void applyTransportOutcome(bool usable);

    ReachabilitySource* source_;
    std::shared_ptr<ObservedTransport::Channel> outcomes_;
    bool isOnline_ = true;
    std::function<void()> onReconnect_;
};

} // namespace velmora
