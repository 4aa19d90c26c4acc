#pragma once

#include <QApplication>
#include <cstdlib>

namespace velmora::fuzz {

// The one application object that Qt's image readers and widgets need, on the offscreen
// platform; made once by the target's LLVMFuzzerInitialize. Qt's warnings about the inputs
// are left unprinted: there is one for nearly every input.
inline void startQt() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static int argc = 1;
    static char name[] = "velmora-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication application(argc, argv);
}

} // namespace velmora::fuzz
