#pragma once

#include <QObject>

class QSocketNotifier;

namespace velmora {

// Turns SIGTERM into a normal quit of the Qt event loop, so a terminated application ends the
// way closing its last window does. The signal handler only writes a byte to a socket pair; the
// event loop reads it and quits. One instance at a time; the default handler returns with it.
class TerminationHandler : public QObject {
    Q_OBJECT
public:
    explicit TerminationHandler(QObject* parent = nullptr);
    ~TerminationHandler() override;

    TerminationHandler(const TerminationHandler&) = delete;
    TerminationHandler& operator=(const TerminationHandler&) = delete;

private:
    void quit();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace velmora
