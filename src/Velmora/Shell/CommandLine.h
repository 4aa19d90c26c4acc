#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// The program's command line, read before any window system is reached: --help and --version
// answer at once, an unknown option is refused, and Qt's own options pass on to the application.
class CommandLine {
public:
    // What to do with the command line: start the application, or print a text and exit.
    struct Outcome {
        bool startsApplication = true;
        int exitStatus = 0;
        QString standardOutput;
        QString standardError;
    };

    CommandLine() = delete;

    static Outcome read(const QStringList& arguments);
};

} // namespace velmora
