#include "Velmora/Shell/ApplicationIdentity.h"
#include "Velmora/Shell/CommandLine.h"
#include "Velmora/Shell/TerminationHandler.h"
#include "Velmora/Shell/VelmoraApp.h"
#include "Velmora/Work/WorkerPool.h"

#include <QApplication>
#include <cstdio>

namespace {

QStringList argumentList(int argc, char* argv[]) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments.append(QString::fromLocal8Bit(argv[index]));
    }
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    // Read before QApplication exists, so --version and --help need no display.
    const velmora::CommandLine::Outcome command =
        velmora::CommandLine::read(argumentList(argc, argv));
    if (!command.startsApplication) {
        std::fputs(command.standardOutput.toLocal8Bit().constData(), stdout);
        std::fputs(command.standardError.toLocal8Bit().constData(), stderr);
        return command.exitStatus;
    }
    velmora::ApplicationIdentity::apply();
    QApplication application(argc, argv);
    {
        velmora::TerminationHandler termination;
        velmora::VelmoraApp app;
        QApplication::exec();
    }
    // Every worker ends here, while the libraries they call are still set up: none outlives main.
    velmora::WorkerPool::shared()->shutdown();
    return 0;
}
