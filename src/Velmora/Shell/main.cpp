#include "Velmora/Shell/TerminationHandler.h"
#include "Velmora/Shell/VelmoraApp.h"
#include "Velmora/Work/WorkerPool.h"

#include <QApplication>

int main(int argc, char* argv[]) {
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
