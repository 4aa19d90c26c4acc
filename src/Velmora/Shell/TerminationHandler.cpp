#include "Velmora/Shell/TerminationHandler.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <array>
#include <csignal>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {
namespace {

// [0] is written by the signal handler, [1] read by the event loop.
std::array<int, 2> sockets{-1, -1};

extern "C" void onTerminate(int) {
    const char byte = 1;
    // Only async-signal-safe calls here. The socket never blocks: when it is full, a quit is
    // already pending.
    [[maybe_unused]] const auto written = ::write(sockets[0], &byte, 1);
}

} // namespace

TerminationHandler::TerminationHandler(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, sockets.data()) != 0) {
        throw std::runtime_error("Couldn't create the socket pair for SIGTERM");
    }
    notifier_ = new QSocketNotifier(sockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationHandler::quit);

    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationHandler::~TerminationHandler() {
    std::signal(SIGTERM, SIG_DFL);
    delete notifier_;
    ::close(sockets[0]);
    ::close(sockets[1]);
    sockets = {-1, -1};
}

void TerminationHandler::quit() {
    char byte = 0;
    [[maybe_unused]] const auto read = ::read(sockets[1], &byte, 1);
    // exit(), not quit(): a quit asks the windows first, and a sheet that may not be dismissed
    // would refuse it.
    QCoreApplication::exit(0);
}

} // namespace velmora
