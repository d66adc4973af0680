#include "session/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <fcntl.h>
#include <ctime>
#include <unistd.h>

namespace gravitix {
namespace {

class ConfigHome {
public:
    QString file() const { return settingsPath(root.path()); }

    void write(const std::string& bytes) const
    {
        QDir().mkpath(root.path() + QStringLiteral("/gravitix"));
        QFile out(file());
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    std::string bytes() const
    {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
    }

private:
    QTemporaryDir root;
};

// What is wrong gets its default and a word; whatever is right stays.
TEST(Settings, AFaultyLineCostsOnlyItsOwnSetting)
{
    struct Case {
        const char* bytes;
        int sideDelay;
        int sideInterval;
        bool ownKeyRepeat;
        std::size_t problems;
    };
    const Case cases[] = {
        {"", 170, 50, false, 0},
        {"[Controls]\nOwnKeyRepeat=true\nSideDelay=0\nSideInterval=200\n", 0, 200, true, 0},
        {"[Controls]\nSideDelay = 1000 \r\nSideInterval=201\n", 1000, 50, false, 1},
        {"[Controls]\nSideDelay=-1\nSideInterval=12\n", 170, 12, false, 1},
        {"[Controls]\nOwnKeyRepeat=1\nSideDelay=99999999999\n", 170, 50, false, 2},
        {"[Controls]\nWhatever=3\nSideDelay=20\n[Elsewhere]\nSideInterval=3\n", 20, 50, false, 2},
        {"\x01\xff garbage\n[Controls]\nSideInterval=0\n", 170, 0, false, 1},
        {"SideDelay=5\n", 170, 50, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const SettingsRead read = readSettings(c.bytes);
        EXPECT_EQ(read.settings.sideDelay, c.sideDelay);
        EXPECT_EQ(read.settings.sideInterval, c.sideInterval);
        EXPECT_EQ(read.settings.ownKeyRepeat, c.ownKeyRepeat);
        EXPECT_EQ(read.problems.size(), c.problems);
    }
}

// The look of the game: each choice in its range, the rest its default.
TEST(Settings, TheLookIsReadInItsRanges)
{
    const SettingsRead chosen = readSettings("[Look]\nLandingShadow=true\nPalette=2\nKindMarks=true\nSize=3\n");
    EXPECT_TRUE(chosen.problems.empty());
    EXPECT_TRUE(chosen.settings.landingShadow);
    EXPECT_EQ(chosen.settings.palette, 2);
    EXPECT_TRUE(chosen.settings.kindMarks);
    EXPECT_EQ(sizeScale(chosen.settings.size), 3);
    const SettingsRead wrong = readSettings("[Look]\nPalette=3\nSize=-1\nLandingShadow=2\n");
    EXPECT_EQ(wrong.problems.size(), 3u);
    EXPECT_EQ(wrong.settings, Settings{});
    EXPECT_EQ(sizeScale(Settings{}.size), 1);
    EXPECT_EQ(sizeScale(1), 1.5);
}

// A pad button is read by its name; one that is no button, a d-pad's, or one
// another action would have too is refused, and its action keeps its standard
// button, which may in turn take the button another entry asked for.
TEST(Settings, PadButtonsAreReadByNameAndNeverShared)
{
    using namespace padButton;
    const auto standardWith = [](std::initializer_list<std::pair<GameAction, int>> changes, int start = padButton::start) {
        PadButtons buttons = standardPadButtons;
        for (const auto& [action, button] : changes)
            buttons[static_cast<std::size_t>(action)] = button;
        buttons[padStartAction] = start;
        return buttons;
    };
    struct Case {
        const char* bytes;
        PadButtons buttons;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {"", standardPadButtons, {}},
        {"[Gamepad]\nDrop=RightStick\nStart=Guide\nLeft=Paddle1\n",
         standardWith({{GameAction::drop, rightStick}, {GameAction::left, 16}}, guide), {}},
        // A swap, each half of which alone would clash.
        {"[Gamepad]\nTurnLeft=A\nDrop=X\n", standardWith({{GameAction::turnLeft, a}, {GameAction::drop, x}}), {}},
        {"[Gamepad]\nDrop=X\n", standardPadButtons, {"Gamepad/Drop: That button is kept for turn left."}},
        {"[Gamepad]\nLeft=Paddle2\nRight=Paddle2\nMirrorTopBottom=none\n", standardWith({{GameAction::mirrorTopBottom, noPadButton}}),
         {"Gamepad/Left: That button is kept for right.", "Gamepad/Right: That button is kept for left."}},
        // Drop cannot have Y, so it keeps A, which TurnLeft then cannot have.
        {"[Gamepad]\nTurnLeft=A\nDrop=Y\n", standardPadButtons,
         {"Gamepad/Drop: That button is kept for mirror left-right.", "Gamepad/TurnLeft: That button is kept for drop."}},
        {"[Gamepad]\nDrop=a\nLeftWall=DpadLeft\nStart=none\nSideways=B\n", standardWith({}, noPadButton),
         {"Gamepad/Drop is not a pad button", "unknown Gamepad/Sideways", "Gamepad/LeftWall: The d-pad is kept for moving."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const SettingsRead read = readSettings(c.bytes);
        EXPECT_EQ(read.settings.padButtons, c.buttons);
        EXPECT_EQ(read.problems, c.problems);
    }
}

// The player's buttons are saved by name, one careful save like every setting,
// and read back as they were; a button the file got wrong is mended by the save.
TEST(Settings, APadMappingIsSavedByNameAndMended)
{
    const ConfigHome home;
    home.write("[Gamepad]\nDrop=X\n");
    const Settings start = loadSettings(home.file());
    Settings changed = start;
    changed.padButtons[static_cast<std::size_t>(GameAction::turnRight)] = padButton::rightShoulder;
    changed.padButtons[static_cast<std::size_t>(GameAction::rightWall)] = padButton::leftStick;
    changed.padButtons[padStartAction] = noPadButton;
    ASSERT_TRUE(saveSettings(home.file(), start, changed));
    const SettingsRead read = readSettings(home.bytes());
    EXPECT_TRUE(read.problems.empty()) << home.bytes();
    EXPECT_EQ(read.settings, changed);
    QSettings qt(home.file(), QSettings::IniFormat);
    EXPECT_EQ(qt.value(QStringLiteral("Gamepad/TurnRight")).toString(), QStringLiteral("RightShoulder"));
    EXPECT_EQ(qt.value(QStringLiteral("Gamepad/Drop")).toString(), QStringLiteral("A"));
    EXPECT_EQ(qt.value(QStringLiteral("Gamepad/Start")).toString(), QStringLiteral("none"));
}

// Something other than a small regular file is not read (at once: a pipe would
// otherwise wait for a writer) and is told in one line.
TEST(Settings, AHostileFileGivesTheDefaultsInOneLine)
{
    const struct {
        const char* what;
        void (*make)(const ConfigHome&);
    } cases[] = {
        {"pipe", [](const ConfigHome& home) {
             QDir().mkpath(QFileInfo(home.file()).path());
             ASSERT_EQ(::mkfifo(QFile::encodeName(home.file()).constData(), 0600), 0);
         }},
        {"folder", [](const ConfigHome& home) { QDir().mkpath(home.file()); }},
        {"huge", [](const ConfigHome& home) {
             home.write("[Controls]\nSideDelay=5\n");
             ASSERT_EQ(::truncate(QFile::encodeName(home.file()).constData(), 3LL << 20), 0);
         }},
        {"damaged", [](const ConfigHome& home) { home.write("[Controls]\nSideDelay=lots\nOops\n"); }},
        {"pad buttons", [](const ConfigHome& home) { home.write("[Gamepad]\nDrop=X\nStart=Banana\nLeft=DpadUp\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigHome home;
        c.make(home);
        testing::internal::CaptureStderr();
        const Settings settings = loadSettings(home.file());
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings, Settings{});
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find("settings.ini"), std::string::npos) << told;
    }
    const ConfigHome missing;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadSettings(missing.file()), Settings{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Two copies of the game each change one setting: both changes stay, and so do
// keys this version does not know; Qt reads the file as its own INI format.
TEST(Settings, TwoCopiesKeepEachOthersChanges)
{
    const ConfigHome home;
    home.write("[Gamepad]\nFuture=yes\n");
    const Settings start = loadSettings(home.file());
    Settings first = start;
    first.sideDelay = 120;
    Settings second = start;
    second.pauseOnFocusLoss = true;
    ASSERT_TRUE(saveSettings(home.file(), start, first));
    ASSERT_TRUE(saveSettings(home.file(), start, second));

    const SettingsRead read = readSettings(home.bytes());
    EXPECT_EQ(read.settings.sideDelay, 120);
    EXPECT_TRUE(read.settings.pauseOnFocusLoss);
    QSettings qt(home.file(), QSettings::IniFormat);
    EXPECT_EQ(qt.value(QStringLiteral("Gamepad/Future")).toString(), QStringLiteral("yes"));
    EXPECT_EQ(qt.value(QStringLiteral("Controls/SideDelay")).toInt(), 120);
    EXPECT_TRUE(qt.value(QStringLiteral("Play/PauseOnFocusLoss")).toBool());
}

// A save mends what was wrong in the file, even in a setting this copy left alone.
TEST(Settings, ASaveMendsABadValue)
{
    const ConfigHome home;
    home.write("[Controls]\nSideInterval=900\n");
    const Settings start = loadSettings(home.file());
    Settings changed = start;
    changed.downDelay = 10;
    ASSERT_TRUE(saveSettings(home.file(), start, changed));
    const SettingsRead read = readSettings(home.bytes());
    EXPECT_TRUE(read.problems.empty()) << home.bytes();
    EXPECT_EQ(read.settings, changed);
}


// The settings file is saved as carefully as the preferences file: a link
// keeps pointing where it did, with the new settings behind it; a pipe in the
// file's place is refused and left alone, never waited on; temporary files
// that a killed save left behind go once they are a minute old.
TEST(Settings, ASaveIsAsCarefulAsThePreferencesFiles)
{
    Settings changed;
    changed.sideDelay = 345;
    const auto localName = [](const QString& path) { return QFile::encodeName(path).toStdString(); };

    {
        SCOPED_TRACE("a link");
        const ConfigHome home;
        home.write("");
        const QString target = QFileInfo(home.file()).absolutePath() + QStringLiteral("/kept elsewhere.ini");
        ASSERT_TRUE(QFile::rename(home.file(), target));
        ASSERT_TRUE(QFile::link(target, home.file()));
        EXPECT_TRUE(saveSettings(home.file(), Settings{}, changed));
        EXPECT_TRUE(QFileInfo(home.file()).isSymLink());
        EXPECT_EQ(loadSettings(target).sideDelay, 345);
    }
    {
        SCOPED_TRACE("a pipe");
        const ConfigHome home;
        home.write("");
        ASSERT_TRUE(QFile::remove(home.file()));
        ASSERT_EQ(::mkfifo(localName(home.file()).c_str(), 0600), 0);
        EXPECT_FALSE(saveSettings(home.file(), Settings{}, changed));
        struct stat status {};
        ASSERT_EQ(::lstat(localName(home.file()).c_str(), &status), 0);
        EXPECT_TRUE(S_ISFIFO(status.st_mode));
    }
    {
        SCOPED_TRACE("temporary files left behind");
        const ConfigHome home;
        home.write("");
        const QString folder = QFileInfo(home.file()).absolutePath();
        const auto make = [&](const QString& name, int ageSeconds) {
            QFile out(folder + QLatin1Char('/') + name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("half a save");
            out.close();
            const timespec then{std::time(nullptr) - ageSeconds, 0};
            const timespec times[2] = {then, then};
            ASSERT_EQ(::utimensat(AT_FDCWD, localName(out.fileName()).c_str(), times, 0), 0);
        };
        const QString base = QStringLiteral(".") + QFileInfo(home.file()).fileName() + QStringLiteral(".");
        make(base + QStringLiteral("a1B2c3"), 120);
        make(base + QStringLiteral("x4Y5z6"), 0);
        EXPECT_TRUE(saveSettings(home.file(), Settings{}, changed));
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        EXPECT_EQ(left, (QStringList{base + QStringLiteral("x4Y5z6"), QFileInfo(home.file()).fileName()}));
        EXPECT_EQ(loadSettings(home.file()).sideDelay, 345);
    }
}

} // namespace
} // namespace gravitix
