#pragma once

#include <QObject>
#include <functional>

namespace velmora {

class ReachabilitySource;

// Whether the network is usable, and what to do when it comes back after an outage. It only
// informs the display and triggers a refresh; it never holds a request back.
class NetworkMonitor : public QObject {
    Q_OBJECT
public:
    // Takes ownership of `source`; with none, the system's reachability is watched.
    explicit NetworkMonitor(ReachabilitySource* source = nullptr, QObject* parent = nullptr);

    bool isOnline() const { return isOnline_; }
    void setOnReconnect(std::function<void()> action) { onReconnect_ = std::move(action); }

signals:
    void isOnlineChanged(bool isOnline);

private:
    void applyPath(bool usable);

    bool isOnline_ = true;
    std::function<void()> onReconnect_;
};

} // namespace velmora
