#include "shell/commandline.h"

#include <gtest/gtest.h>

namespace gravitix {
namespace {

QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The game starts, and Qt's own options, with their values, are left for the QApplication.
TEST(CommandLine, StartsTheGameWithQtOptionsAmongTheArguments)
{
    for (const char* line : {"gravitix", "gravitix -platform offscreen", "gravitix --platform=offscreen",
                             "gravitix -style fusion -reverse", "gravitix -style=fusion -display :1 -name x -widgetcount"}) {
        SCOPED_TRACE(line);
        const CommandLine commandLine = readCommandLine(words(line));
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
        EXPECT_EQ(commandLine.exitStatus, 0);
        EXPECT_TRUE(commandLine.out.startsWith(QString::fromLatin1(c.outStart))) << commandLine.out.toStdString();
        EXPECT_EQ(commandLine.err, QString());
    }
}

TEST(CommandLine, HelpListsEveryOptionWithItsShortForm)
{
    const QString help = readCommandLine(words("gravitix --help")).out;
    EXPECT_TRUE(help.contains(QStringLiteral("\n  -h, --help     Show this help and end.\n"))) << help.toStdString();
    EXPECT_TRUE(help.contains(QStringLiteral("\n  -v, --version  Show the version and end.\n"))) << help.toStdString();
}

// One line on standard error, naming the fault and where help is, and status 2.
TEST(CommandLine, AMistakeIsOneLineAndStatusTwo)
{
    struct Case {
        const char* line;
        const char* err;
    };
    const Case cases[] = {
        {"gravitix --bogus", "gravitix: Unknown option 'bogus'. Try 'gravitix --help'.\n"},
        {"gravitix -x", "gravitix: Unknown option 'x'. Try 'gravitix --help'.\n"},
        {"gravitix -hv", "gravitix: Unknown option 'hv'. Try 'gravitix --help'.\n"},
        {"gravitix --help --bogus", "gravitix: Unknown option 'bogus'. Try 'gravitix --help'.\n"},
        {"gravitix -platform", "gravitix: Missing value after '-platform'. Try 'gravitix --help'.\n"},
        {"gravitix --version=2", "gravitix: Unexpected value after '--version'. Try 'gravitix --help'.\n"},
        {"gravitix game.txt", "gravitix: Unexpected argument 'game.txt'. Try 'gravitix --help'.\n"},
        {"gravitix -- --help", "gravitix: Unexpected argument '--help'. Try 'gravitix --help'.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine commandLine = readCommandLine(words(c.line));
        EXPECT_EQ(commandLine.exitStatus, 2);
        EXPECT_EQ(commandLine.out, QString());
        EXPECT_EQ(commandLine.err.toStdString(), c.err);
    }
}

} // namespace
} // namespace gravitix
