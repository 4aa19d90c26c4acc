#pragma once

#include <QObject>

namespace velmora {

// Where path reports come from: the system in the application, a fake in tests.
class ReachabilitySource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // `usable` is true when the network path can carry requests now.
    void pathChanged(bool usable);
};

// Reports from Qt's network information backend; reports nothing when no backend loads, so the
// network keeps counting as reachable.
class SystemReachability : public ReachabilitySource {
    Q_OBJECT
public:
    explicit SystemReachability(QObject* parent = nullptr);
};

} // namespace velmora
