/*
 * Reads argument lists through readCommandLine and checks the CommandLine that comes back, without
 * opening a window. Its exitStatus tells the outcomes apart: no value when the program is to go
 * on, 0 when the text in out was the whole job, 2 when err holds a message. Each test runs a table
 * of command lines through the same splitter, so a new case is mostly one more row. The tests
 * share no state and can run in any order.
 */
#include "shell/commandline.h"

#include <gtest/gtest.h>

namespace gravitix {
namespace {

// Splits at spaces and drops empty parts, so a doubled space adds no empty argument. There is no
// quoting: an argument that itself holds a space cannot be written in these tables. The first word
// stands for the program's name.
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The game starts, and Qt's own options, with their values, are left for the QApplication.
TEST(CommandLine, StartsTheGameWithQtOptionsAmongTheArguments)
{
    // Both ways of giving a value occur, as the next word and after '='. In the last line ':1' and
    // 'x' are values of the options before them; taken as words of their own, they would be stray
    // arguments like 'game.txt' below.
    for (const char* line : {"gravitix", "gravitix -platform offscreen", "gravitix --platform=offscreen",
                             "gravitix -style fusion -reverse", "gravitix -style=fusion -display :1 -name x -widgetcount"}) {
        SCOPED_TRACE(line);
        const CommandLine commandLine = readCommandLine(words(line));
        // No value is not the same as 0: a status of 0 would end the program before the game
        // starts.
        EXPECT_FALSE(commandLine.exitStatus.has_value());
        EXPECT_EQ(commandLine.out, QString());
        EXPECT_EQ(commandLine.err, QString());
    }
}

TEST(CommandLine, HelpAndVersionEndWithoutAWindow)
{
    struct Case {
        const char* line;
        const char* outStart;
    };
    // The version macro is joined to the literals around it, so it has to be a string literal
    // itself. In the last row --help is answered although --version comes first.
    const Case cases[] = {
        {"gravitix --version", "gravitix " GRAVITIX_VERSION "\n"},
        {"gravitix -v", "gravitix " GRAVITIX_VERSION "\n"},
        {"gravitix -platform xcb --version", "gravitix " GRAVITIX_VERSION "\n"},
        {"gravitix --help", "Usage: gravitix [OPTION]...\n"},
        {"gravitix -h", "Usage: gravitix [OPTION]...\n"},
        {"gravitix --version --help", "Usage: gravitix [OPTION]...\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine commandLine = readCommandLine(words(c.line));
        // An empty optional never equals 0, so this also fails when no status was set.
        EXPECT_EQ(commandLine.exitStatus, 0);
        // Only the start is compared, because the help text goes on after its usage line. For the
        // version the line break is part of the start, so nothing may follow the number on its
        // line.
        EXPECT_TRUE(commandLine.out.startsWith(QString::fromLatin1(c.outStart))) << commandLine.out.toStdString();
        EXPECT_EQ(commandLine.err, QString());
    }
}

TEST(CommandLine, HelpListsEveryOptionWithItsShortForm)
{
    const QString help = readCommandLine(words("gravitix --help")).out;
    // The leading line break ties each entry to the start of a line. Entries that also end in a
    // line break must match the whole line; the one for --settings leaves its end open.
    for (const char* line : {"\n  -h, --help           Show this help and end.\n", "\n  -v, --version        Show the version and end.\n",
                             "\n      --replay FILE    Show a recorded game again ('best': the table's best).\n",
                             "\n      --resume         Go on with the last game that was cut short.\n",
                             "\n      --practice FILE  Play a recorded game again from its start, as practice.\n",
                             "\n      --games          Show the recorded games, to watch, take over, export or delete.\n",
                             "\n      --verify-table   Replay the table's games and say whether each reaches its score.\n",
                             "\n      --export FILE    Write a recorded game to OUT as an animated GIF.\n",
                             "\n      --force          With --export: replace OUT when it is there.\n",
                             "\n      --settings       Change the game's own settings (F2 in the game)"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(line))) << help.toStdString();
}

// What is to be shown instead of a new game: a recording, or the game cut short.
TEST(CommandLine, ReplayAndResumeAreReadForTheStart)
{
    struct Case {
        const char* line;
        const char* replay;
        bool resume;
        bool settings;
    };
    // Nothing here creates /tmp/a.gxs, yet no error is expected: reading the command line does not
    // look for the recording.
    const Case cases[] = {
        {"gravitix --replay best", "best", false, false},
        {"gravitix --replay=/tmp/a.gxs", "/tmp/a.gxs", false, false},
        {"gravitix -platform xcb --resume", "", true, false},
        {"gravitix --settings -platform xcb", "", false, true},
        {"gravitix", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine commandLine = readCommandLine(words(c.line));
        EXPECT_FALSE(commandLine.exitStatus.has_value()) << commandLine.err.toStdString();
        EXPECT_EQ(commandLine.replay, QString::fromLatin1(c.replay));
        EXPECT_EQ(commandLine.resume, c.resume);
        EXPECT_EQ(commandLine.settings, c.settings);
    }
}

// One line on standard error, naming the fault and where help is, and status 2.
TEST(CommandLine, AMistakeIsOneLineAndStatusTwo)
{
    struct Case {
        const char* line;
        const char* err;
    };
    // Several rows fix which rule wins. '-hv' is one unknown name, not -h and -v together; an
    // unknown option is reported even after --help; and '--' turns what follows into plain
    // arguments. A missing value and an empty one after '=' get different messages.
    const Case cases[] = {
        {"gravitix --bogus", "gravitix: Unknown option 'bogus'. Try 'gravitix --help'.\n"},
        {"gravitix -x", "gravitix: Unknown option 'x'. Try 'gravitix --help'.\n"},
        {"gravitix -hv", "gravitix: Unknown option 'hv'. Try 'gravitix --help'.\n"},
        {"gravitix --help --bogus", "gravitix: Unknown option 'bogus'. Try 'gravitix --help'.\n"},
        {"gravitix -platform", "gravitix: Missing value after '-platform'. Try 'gravitix --help'.\n"},
        {"gravitix --version=2", "gravitix: Unexpected value after '--version'. Try 'gravitix --help'.\n"},
        {"gravitix game.txt", "gravitix: Unexpected argument 'game.txt'. Try 'gravitix --help'.\n"},
        {"gravitix -- --help", "gravitix: Unexpected argument '--help'. Try 'gravitix --help'.\n"},
        {"gravitix --replay a.gxs b.gxs", "gravitix: Unexpected argument 'b.gxs'. Try 'gravitix --help'.\n"},
        {"gravitix --replay", "gravitix: Missing value after '--replay'. Try 'gravitix --help'.\n"},
        {"gravitix --replay=", "gravitix: --replay needs a file. Try 'gravitix --help'.\n"},
        {"gravitix --replay best --resume", "gravitix: --replay, --practice, --resume, --games, --settings, --verify-table and --export cannot go together. Try 'gravitix --help'.\n"},
        {"gravitix --verify-table --resume", "gravitix: --replay, --practice, --resume, --games, --settings, --verify-table and --export cannot go together. Try 'gravitix --help'.\n"},
        {"gravitix --settings --resume", "gravitix: --replay, --practice, --resume, --games, --settings, --verify-table and --export cannot go together. Try 'gravitix --help'.\n"},
        {"gravitix --force", "gravitix: --force needs --export. Try 'gravitix --help'.\n"},
        {"gravitix --replay=x --settings", "gravitix: --replay, --practice, --resume, --games, --settings, --verify-table and --export cannot go together. Try 'gravitix --help'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine commandLine = readCommandLine(words(c.line));
        EXPECT_EQ(commandLine.exitStatus, 2);
        // Holds for '--help --bogus' too: with a mistake on the line, no help text is given out
        // beside the message.
        EXPECT_EQ(commandLine.out, QString());
        EXPECT_EQ(commandLine.err.toStdString(), c.err);
    }
}

} // namespace
} // namespace gravitix
