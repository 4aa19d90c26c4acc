/*
 * Parses the arguments and turns them into an Outcome, which either starts the application or
 * carries an exit status and a text for one output stream. Errors are checked before help and
 * version, so a mistyped option is refused even next to --help. Qt's own options are declared just
 * to make them parse; their values are not read here.
 */
#include "Velmora/Shell/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace velmora {
namespace {

constexpr int usageErrorStatus = 2;

// The options QGuiApplication, QApplication and the X11 platform take themselves.
const QStringList qtOptionsWithValue = {
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qmljsdebugger"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("session"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
    QStringLiteral("display"),
    QStringLiteral("geometry"),
    QStringLiteral("name"),
    QStringLiteral("title"),
    QStringLiteral("visual"),
    QStringLiteral("ncols"),
    QStringLiteral("cmap"),
    QStringLiteral("im"),
};
const QStringList qtFlags = {
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
    QStringLiteral("dograb"),  QStringLiteral("sync"),
};

// Options with a value name take the next word with them: in "-platform offscreen" the second word
// would otherwise count as a positional argument and be refused. Flags take no value.
void addQtOptions(QCommandLineParser& parser) {
    for (const QString& name : qtOptionsWithValue) {
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString& name : qtFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

QString programName(const QStringList& arguments) {
    return arguments.isEmpty() ? QStringLiteral("Velmora")
                               : QFileInfo(arguments.first()).fileName();
}

QString refusal(const QCommandLineParser& parser, const QStringList& arguments) {
    const QString program = programName(arguments);
    // Both texts go in with one arg call, so a percent marker inside the user's input is not
    // replaced in turn.
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n")
        .arg(program, parser.errorText());
}

// Qt names the program after the running application, or a placeholder before one exists: the
// usage line names the program that was started.
QString helpText(const QCommandLineParser& parser, const QStringList& arguments) {
    const QString text = parser.helpText();
    // Everything from this marker on is kept; the text before it gives way to the started
    // program's file name.
    const qsizetype usageEnd = text.indexOf(QStringLiteral(" [options]"));
    return QStringLiteral("Usage: ") + programName(arguments) + text.mid(usageEnd);
}

} // namespace

CommandLine::Outcome CommandLine::read(const QStringList& arguments) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform offscreen), as on every Qt program.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("National Weather Service data and radar for the places you save, made for "
                       "lake-effect snow."));
    // This also registers --help-all, which the returned option does not cover, so it is looked up
    // by name below.
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    addQtOptions(parser);

    // parse() reports failure to this code, whereas process() would print and exit by itself.
    if (!parser.parse(arguments)) {
        return {false, usageErrorStatus, QString(), refusal(parser, arguments)};
    }
    if (!parser.positionalArguments().isEmpty()) {
        const QString message =
            QStringLiteral("%1: unexpected argument '%2'\n")
                .arg(programName(arguments), parser.positionalArguments().first());
        return {false, usageErrorStatus, QString(), message};
    }
    // Help is tested first, so it wins when --version is given too.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        return {false, 0, helpText(parser, arguments), QString()};
    }
    if (parser.isSet(version)) {
        return {false, 0, QStringLiteral("Velmora %1\n").arg(QStringLiteral(VELMORA_VERSION)),
                QString()};
    }
    return Outcome{};
}

} // namespace velmora
