/*
 * Turns the program's arguments into a CommandLine and prints the text of one that ends the run.
 * The argc and argv overload decodes the arguments and hands them to the list overload, which
 * parses them against the game's options and Qt's together. That one then checks how the options
 * fit each other and gives back either the values for a start or, through ending and mistake, a
 * status with its text. The help is built from the same list of options as the parser, so an
 * option added there reaches both.
 */
#include "shell/commandline.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

namespace gravitix {

namespace {

const QString programName = QStringLiteral("gravitix");

// The game's own options, in the order --help lists them. A new option is
// added here and its value read in readCommandLine.
QList<QCommandLineOption> gameOptions()
{
    // An option with a third string takes a value, and the help shows that string after its name;
    // without one it is a plain switch.
    return {
        {{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help and end.")},
        {{QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Show the version and end.")},
        {QStringLiteral("replay"),
         QStringLiteral("Show a recorded game again ('best': the table's best)."),
         QStringLiteral("FILE")},
        {QStringLiteral("resume"), QStringLiteral("Go on with the last game that was cut short.")},
        {QStringLiteral("practice"), QStringLiteral("Play a recorded game again from its start, as practice."), QStringLiteral("FILE")},
        {QStringLiteral("games"), QStringLiteral("Show the recorded games, to watch, take over, export or delete.")},
        {QStringLiteral("verify-table"), QStringLiteral("Replay the table's games and say whether each reaches its score.")},
        {QStringLiteral("export"), QStringLiteral("Write a recorded game to OUT as an animated GIF."), QStringLiteral("FILE")},
        {QStringLiteral("pace"), QStringLiteral("With --export: play it N times as fast (1 to 16)."), QStringLiteral("N")},
        {QStringLiteral("force"), QStringLiteral("With --export: replace OUT when it is there.")},
        {QStringLiteral("settings"),
         QStringLiteral("Change the game's own settings (F2 in the game): key repeat, pause when left, games cut short.")},
    };
}

// The options the QApplication takes out of the arguments, with a value and
// without; the X11 ones only on X11, but accepted everywhere.
QList<QCommandLineOption> qtOptions()
{
    QList<QCommandLineOption> options;
    // Each name here takes the next argument as its value. Were "platform" in the second list
    // instead, "-platform offscreen" would leave "offscreen" over as an argument of the game's
    // own.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin", "session", "style",
                             "stylesheet", "qwindowgeometry", "qwindowtitle", "qwindowicon", "qmljsdebugger",
                             "display", "geometry", "title", "name", "icon", "visual"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : {"reverse", "widgetcount", "testability", "nograb", "dograb"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    return options;
}

// "-h, --help" and "    --replay FILE": long names line up under each other.
QString optionNames(const QCommandLineOption& option)
{
    QStringList names;
    bool hasShort = false;
    for (const QString& name : option.names()) {
        hasShort = hasShort || name.size() == 1;
        names.append((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
    }
    // The four spaces stand in for "-h, ", which is four characters wide.
    QString text = (hasShort ? QString() : QStringLiteral("    ")) + names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty())
        text += QLatin1Char(' ') + option.valueName();
    return text;
}

QString helpText()
{
    const QList<QCommandLineOption> options = gameOptions();
    qsizetype column = 0;
    for (const QCommandLineOption& option : options)
        column = std::max(column, optionNames(option).size());
    QString text = QStringLiteral("Usage: %1 [OPTION]...\n"
                                  "Gravitix, a falling-block game: fit the falling pieces into full rows.\n\n"
                                  "Options:\n")
                       .arg(programName);
    // A negative width makes arg() pad on the right. The widest text, the indented "--practice
    // FILE", has 19 characters, so "-h, --help" with its 10 gets 9 spaces more and the
    // descriptions start in one column.
    for (const QCommandLineOption& option : options)
        text += QStringLiteral("  %1  %2\n").arg(optionNames(option), -int(column)).arg(option.description());
    text += QStringLiteral("\nQt's own options are taken too, such as -platform NAME, -display DISPLAY and -style STYLE.\n");
    return text;
}

// A command line that ends the run at once with this status and text.
CommandLine ending(int status, const QString& out, const QString& err)
{
    CommandLine end;
    end.exitStatus = status;
    end.out = out;
    end.err = err;
    return end;
}

// Both markers are filled by one arg() call: text the user typed is part of what, and a "%1" in it
// must stay as typed.
CommandLine mistake(const QString& what) { return ending(2, QString(), QStringLiteral("%1: %2 Try '%1 --help'.\n").arg(programName, what)); }

} // namespace

// The order of the checks decides which answer wins: an unknown option or a stray argument is
// reported even beside --help, while --help and --version come before the rules on which options
// go together.
CommandLine readCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Qt's options have a single dash and long names: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(gameOptions());
    parser.addOptions(qtOptions());
    // parse() gives the error back, where process() would print it and end the program itself.
    if (!parser.parse(arguments))
        return mistake(parser.errorText());
    // Only --export takes an argument of its own: where the picture goes.
    const QStringList positional = parser.positionalArguments();
    // With --export, one argument passes here and a second is refused; a missing one is found
    // further down, where exportTo is set.
    if (!positional.isEmpty() && !(parser.isSet(QStringLiteral("export")) && positional.size() == 1))
        return mistake(QStringLiteral("Unexpected argument '%1'.").arg(positional.constLast()));
    if (parser.isSet(QStringLiteral("help")))
        return ending(0, helpText(), QString());
    if (parser.isSet(QStringLiteral("version")))
        return ending(0, QStringLiteral("%1 %2\n").arg(programName, QStringLiteral(GRAVITIX_VERSION)), QString());
    CommandLine start;
    start.replay = parser.value(QStringLiteral("replay"));
    // Practice shares the replay field, so it overwrites a --replay value; giving both is refused
    // by the count below.
    if (parser.isSet(QStringLiteral("practice"))) {
        start.replay = parser.value(QStringLiteral("practice"));
        start.practice = true;
    }
    start.games = parser.isSet(QStringLiteral("games"));
    start.resume = parser.isSet(QStringLiteral("resume"));
    start.verifyTable = parser.isSet(QStringLiteral("verify-table"));
    start.settings = parser.isSet(QStringLiteral("settings"));
    const bool exporting = parser.isSet(QStringLiteral("export"));
    int starts = 0;
    // Counts options, not their values: "--replay a --replay b" counts once and the last value is
    // used, but "--games --resume" counts two and is refused.
    for (const char* option : {"replay", "practice", "resume", "verify-table", "export", "games", "settings"})
        starts += parser.isSet(QString::fromLatin1(option)) ? 1 : 0;
    if (starts > 1)
        return mistake(QStringLiteral("--replay, --practice, --resume, --games, --settings, --verify-table and --export cannot go together."));
    if (exporting) {
        start.exportFrom = parser.value(QStringLiteral("export"));
        if (start.exportFrom.isEmpty() || positional.size() != 1)
            return mistake(QStringLiteral("--export needs a recording and the file to write."));
        start.exportTo = positional.constFirst();
    }
    if (parser.isSet(QStringLiteral("pace"))) {
        bool number = false;
        start.pace = parser.value(QStringLiteral("pace")).toDouble(&number);
        // The range is written as a negated test so that a NaN, which fails both comparisons, is
        // refused too. 1, 2.5 and 16 pass; 0.5 and 17 do not.
        if (!exporting || !number || !(start.pace >= 1 && start.pace <= 16))
            return mistake(QStringLiteral("--pace needs --export and a number from 1 to 16."));
    }
    start.force = parser.isSet(QStringLiteral("force"));
    if (start.force && !exporting)
        return mistake(QStringLiteral("--force needs --export."));
    // An empty value, as in "--replay=", satisfies the parser, so it has to be caught here.
    if ((parser.isSet(QStringLiteral("replay")) || start.practice) && start.replay.isEmpty())
        return mistake(QStringLiteral("--replay needs a file."));
    return start;
}

CommandLine readCommandLine(int argc, char* argv[])
{
    // argv is only read, so Qt's options are still in it for the QApplication.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return readCommandLine(arguments);
}

int finishCommandLine(const CommandLine& commandLine)
{
    // An empty out or err writes nothing, so both can be sent without a test. A command line with
    // no status set counts as 0.
    std::fputs(commandLine.out.toLocal8Bit().constData(), stdout);
    std::fputs(commandLine.err.toLocal8Bit().constData(), stderr);
    std::fflush(stdout);
    return commandLine.exitStatus.value_or(0);
}

} // namespace gravitix
