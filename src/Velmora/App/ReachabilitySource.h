#pragma once

#include <QObject>

namespace velmora {

// Where path reports come from: the system in the application, a fake in tests.
class ReachabilitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether this source says anything of the network now; while it does not, the monitor
    // follows the outcomes of the requests instead.
    virtual bool reportsPaths() const { return true; }

signals:
    // `usable` is true when the network path can carry requests now.
    void pathChanged(bool usable);
};

// Reports from Qt's network information backend. Where none loads (no NetworkManager, no GLib
// monitor) or it knows nothing of the path, it reports nothing, and the requests tell instead.
class SystemReachability : public ReachabilitySource {
    Q_OBJECT
public:
    explicit SystemReachability(QObject* parent = nullptr);

    bool reportsPaths() const override;
};

} // namespace velmora
