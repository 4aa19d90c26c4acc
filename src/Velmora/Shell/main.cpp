#include "Velmora/Shell/TerminationHandler.h"
#include "Velmora/Shell/VelmoraApp.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    velmora::TerminationHandler termination;
    velmora::VelmoraApp app;
    QApplication::exec();
    return 0;
}
