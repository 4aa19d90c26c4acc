/*
 * Checks command-line handling at two levels and the window's desktop identity. A table of
 * argument lists goes through CommandLine::read inside the test process, which settles whether to
 * start, the exit status and the text for each stream. Two cases are then repeated on the built
 * binary in a child process stripped of its display settings, so an answer there shows that no
 * window system was needed. The last test asks the X server itself which class a shown window
 * carries, and is skipped where that can't be asked.
 */
#include "Velmora/Shell/ApplicationIdentity.h"
#include "Velmora/Shell/CommandLine.h"
#include "Velmora/Support/QtTestApplication.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace velmora {
namespace {

// One row of the table: the argument list goes in, the other fields are what the outcome must
// hold. For example, "--bogus" must give startsApplication false, status 2 and its message on
// standard error.
struct CommandCase {
    const char* name;
    QStringList arguments;
    bool startsApplication;
    int exitStatus;
    // Both texts are fragments to look for, not whole outputs. A row that leaves one as {} puts no
    // condition on that stream, because any string contains the empty one.
    QString inStandardOutput;
    QString inStandardError;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CommandCase; without it a failing row would be printed as raw bytes.
void PrintTo(const CommandCase& example, std::ostream* out) {
    *out << example.name;
}

class CommandLineCases : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLineCases, AnswersOrStartsTheApplication) {
    const CommandCase& example = GetParam();
    const CommandLine::Outcome outcome = CommandLine::read(example.arguments);
    EXPECT_EQ(outcome.startsApplication, example.startsApplication);
    EXPECT_EQ(outcome.exitStatus, example.exitStatus);
    EXPECT_TRUE(outcome.standardOutput.contains(example.inStandardOutput))
        << outcome.standardOutput.toStdString();
    EXPECT_TRUE(outcome.standardError.contains(example.inStandardError))
        << outcome.standardError.toStdString();
}

// Stands in the place of argv[0]. The help rows look for "Usage: Velmora", so a usage line showing
// this whole path would fail them.
const QString program = QStringLiteral("/usr/bin/Velmora");

// The lambda at the end turns each row's name into the test's suffix, as in
// CommandLine/CommandLineCases.AnswersOrStartsTheApplication/ShortHelp. Names must therefore be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineCases,
    testing::Values(
        CommandCase{"NoOptions", {program}, true, 0, {}, {}},
        CommandCase{"Version",
                    {program, QStringLiteral("--version")},
                    false,
                    0,
                    QStringLiteral("Velmora 1.0.0\n"),
                    {}},
        CommandCase{"ShortVersion",
                    {program, QStringLiteral("-v")},
                    false,
                    0,
                    QStringLiteral("Velmora 1.0.0\n"),
                    {}},
        CommandCase{"Help",
                    {program, QStringLiteral("--help")},
                    false,
                    0,
                    QStringLiteral("Usage: Velmora [options]"),
                    {}},
        CommandCase{"ShortHelp",
                    {program, QStringLiteral("-h")},
                    false,
                    0,
                    QStringLiteral("--version"),
                    {}},
        CommandCase{"HelpAll",
                    {program, QStringLiteral("--help-all")},
                    false,
                    0,
                    QStringLiteral("Usage: Velmora"),
                    {}},
        // Qt's own options reach QApplication untouched, with their values.
        CommandCase{"QtPlatform",
                    {program, QStringLiteral("-platform"), QStringLiteral("offscreen")},
                    true,
                    0,
                    {},
                    {}},
        CommandCase{"QtStyleAndReverse",
                    {program, QStringLiteral("-style=Fusion"), QStringLiteral("-reverse")},
                    true,
                    0,
                    {},
                    {}},
        CommandCase{"Unknown",
                    {program, QStringLiteral("--bogus")},
                    false,
                    2,
                    {},
                    QStringLiteral("Unknown option 'bogus'")},
        CommandCase{
            "UnknownShort", {program, QStringLiteral("-x")}, false, 2, {}, QStringLiteral("'x'")},
        CommandCase{"Positional",
                    {program, QStringLiteral("Buffalo")},
                    false,
                    2,
                    {},
                    QStringLiteral("'Buffalo'")},
        CommandCase{"QtOptionWithoutValue",
                    {program, QStringLiteral("-platform")},
                    false,
                    2,
                    {},
                    QStringLiteral("platform")}),
    [](const testing::TestParamInfo<CommandCase>& info) { return std::string(info.param.name); });

// The real program answers before it looks for a window system.
QProcessEnvironment withoutDisplay() {
    // A copy of the test's own environment: the changes below reach only the child process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    // Replaces any inherited value, so in a sanitizer build a leak report can't alter the exit
    // code or the standard error being checked.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return environment;
}

struct ProgramRun {
    int exitCode;
    QString standardOutput;
    QString standardError;
};

// Takes the arguments without the program's name, unlike the table rows, since QProcess supplies
// it.
ProgramRun runProgram(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(withoutDisplay());
    process.start(QStringLiteral(VELMORA_APP_BINARY), arguments);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. QProcess buffers both streams while waiting, so they can be read
    // afterwards.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(VelmoraCommandLine, VersionPrintsTheProjectVersionWithoutADisplay) {
    const ProgramRun run = runProgram({QStringLiteral("--version")});
    EXPECT_EQ(run.exitCode, 0);
    // The whole output is compared here, so an extra line would fail, which the table's search for
    // a fragment would let pass.
    EXPECT_EQ(run.standardOutput, QStringLiteral("Velmora 1.0.0\n"));
}

TEST(VelmoraCommandLine, AnUnknownOptionIsRefusedWithStatusTwo) {
    const ProgramRun run = runProgram({QStringLiteral("--bogus")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("bogus")))
        << run.standardError.toStdString();
    EXPECT_TRUE(run.standardOutput.isEmpty());
}

// Under the X server of the window tests: the window manager and the taskbar read WM_CLASS.
TEST(DesktopIdentity, TheWindowClassIsTheDesktopEntryID) {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        GTEST_SKIP() << "WM_CLASS exists only on an X server (platform "
                     << QGuiApplication::platformName().toStdString() << ")";
    }
    const QString xprop = QStandardPaths::findExecutable(QStringLiteral("xprop"));
    if (xprop.isEmpty()) {
        GTEST_SKIP() << "xprop (x11-utils) is not installed";
    }
    // Comes before the window is made, because Qt sets WM_CLASS when it creates the native window.
    ApplicationIdentity::apply();
    QWidget window;
    window.show();
    test::drainEvents();

    QProcess query;
    // On xcb, winId() is the X window's ID, which xprop accepts in decimal.
    query.start(xprop, {QStringLiteral("-id"), QString::number(window.winId()),
                        QStringLiteral("WM_CLASS")});
    ASSERT_TRUE(query.waitForFinished(20000));
    const QString answer = QString::fromLocal8Bit(query.readAllStandardOutput());
    // xprop prints the instance name and then the class, as in WM_CLASS(STRING) = "instance",
    // "class". The leading comma ties the match to the second.
    EXPECT_TRUE(answer.trimmed().endsWith(QStringLiteral(", \"org.velmora.Velmora\"")))
        << answer.toStdString();
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("org.velmora.Velmora"));
}

} // namespace
} // namespace velmora
