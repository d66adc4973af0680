#include "session/settings.h"

#include "session/safefile.h"
#include "tests/session/copy.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include <grp.h>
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

// Something other than a regular file is not read (at once: a pipe would
// otherwise wait for a writer), a huge one only in its first MiB, and either
// is told in one line.
TEST(Settings, AHostileFileGivesTheDefaultsInOneLine)
{
    const struct {
        const char* what;
        void (*make)(const ConfigHome&);
        int sideDelay = 170;
    } cases[] = {
        {"pipe", [](const ConfigHome& home) {
             QDir().mkpath(QFileInfo(home.file()).path());
             ASSERT_EQ(::mkfifo(QFile::encodeName(home.file()).constData(), 0600), 0);
         }},
        {"folder", [](const ConfigHome& home) { QDir().mkpath(home.file()); }},
        {"huge", [](const ConfigHome& home) {
             home.write("[Controls]\nSideDelay=5\n");
             ASSERT_EQ(::truncate(QFile::encodeName(home.file()).constData(), 3LL << 20), 0);
         }, 5},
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
        Settings expected;
        expected.sideDelay = c.sideDelay;
        EXPECT_EQ(settings, expected);
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
        EXPECT_NE(told.find("settings.ini"), std::string::npos) << told;
    }
    const ConfigHome missing;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadSettings(missing.file()), Settings{});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A file `size` bytes long that ends in the Controls section's `last` lines,
// comment lines before them.
std::string paddedTo(std::size_t size, const std::string& last)
{
    const std::string tail = "[Controls]\n" + last;
    std::string bytes;
    while (bytes.size() + tail.size() + 200 < size)
        bytes += '#' + std::string(98, 'x') + '\n';
    bytes += '#' + std::string(size - bytes.size() - tail.size() - 2, 'x') + '\n';
    return bytes + tail;
}

std::string junkKeys(int count)
{
    std::string bytes = "[Junk]\n";
    for (int n = 0; n < count; ++n)
        bytes += "k" + std::to_string(n) + "=1\n";
    return bytes;
}

// Reading stops at 1 MiB and at 4096 keys, whatever the file's size, so that a
// hostile file costs as little as a full one; what lies beyond is ignored and
// told, with every other fault, in one short line.
TEST(Settings, ReadingStopsAtItsBoundsInOneShortLine)
{
    const std::string oneMiB = "only its first 1 MiB is read";
    const std::string keys = "only its first 4096 keys are read";
    struct Case {
        const char* what;
        std::string bytes;
        off_t sparseSize; // grown to this size with a hole when not 0
        int sideDelay;
        std::string cut;  // what the line says was not read, if anything
        std::string more; // how it counts what it does not list
    };
    const Case cases[] = {
        {"1 MiB to its last line", paddedTo(1 << 20, "SideDelay=5\n"), 0, 5, "", ""},
        {"a byte more", paddedTo((1 << 20) + 1, "SideDelay=5\n"), 0, 170, oneMiB, ""},
        {"4096 keys, the last a setting", junkKeys(4095) + "[Controls]\nSideDelay=5\n", 0, 5, "", "and 4092 more"},
        {"a key more", junkKeys(4096) + "[Controls]\nSideDelay=5\n", 0, 170, keys, "and 4093 more"},
        {"90,000 keys", junkKeys(90000) + "[Controls]\nSideDelay=5\n", 0, 170, keys, "and 4093 more"},
        {"400,000 lines that are no setting", [] {
             std::string lines;
             for (int n = 0; n < 400000; ++n)
                 lines += "x\n";
             return lines + "[Controls]\nSideDelay=5\n";
         }(), 0, 5, "", "and 399997 more"},
        {"a hole of 4 GiB", "[Controls]\nSideDelay=5\n", off_t{4} << 30, 5, oneMiB, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConfigHome home;
        home.write(c.bytes);
        if (c.sparseSize != 0) {
            ASSERT_EQ(::truncate(QFile::encodeName(home.file()).constData(), c.sparseSize), 0);
        }
        testing::internal::CaptureStderr();
        const Settings settings = loadSettings(home.file());
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.sideDelay, c.sideDelay);
        EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), c.cut.empty() && c.more.empty() ? 0 : 1) << told;
        EXPECT_LT(told.size(), 300U) << told;
        EXPECT_EQ(told.find("only its first") != std::string::npos, !c.cut.empty()) << told;
        if (!c.cut.empty()) {
            EXPECT_NE(told.find(c.cut), std::string::npos) << told;
        }
        if (!c.more.empty()) {
            EXPECT_NE(told.find(c.more), std::string::npos) << told;
        }
    }
}

// A save gives the file a mode its owner can read: the old one's when it
// could, the usual 0644 when it could not (a file saved unreadable would stay
// so at every start). Unreadable to its owner, a file is not saved at all;
// run as root, the owner can read any file, and it is saved with 0644.
TEST(Settings, ASavedFileIsReadableByItsOwner)
{
    const mode_t mask = ::umask(022);
    const bool root = ::geteuid() == 0;
    struct Case {
        mode_t before;
        mode_t after;
    };
    const mode_t unreadableAfter[] = {0200, 0000};
    const Case cases[] = {{0600, 0600}, {0640, 0640}, {0444, 0444}, {0200, root ? 0644U : unreadableAfter[0]},
                          {0000, root ? 0644U : unreadableAfter[1]}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before));
        const ConfigHome home;
        home.write("[Look]\nSize=1\n");
        ASSERT_EQ(::chmod(QFile::encodeName(home.file()).constData(), c.before), 0);
        const Settings start = loadSettings(home.file());
        Settings changed = start;
        changed.landingShadow = true;
        EXPECT_EQ(saveSettings(home.file(), start, changed), root || (c.before & S_IRUSR) != 0);
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(home.file()).constData(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, c.after);
    }
    ::umask(mask);
}

// In a copy's process before it starts: run as root, to whom every file is
// readable, the copy is another user than the file's owner.
void asAnotherUser()
{
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
        ::_exit(126);
}

// A settings file its player cannot read (mode 000) is never replaced: a real
// copy of the game plays with the defaults, tells once which file it cannot
// read and that it saves nothing into it, and the file keeps every byte and
// its mode. Mended, the file is saved again with all it held.
TEST(Settings, AnUnreadableFileIsNeverReplaced)
{
    const QTemporaryDir home;
    const QString file = settingsPath(home.path());
    const std::string path = localPath(file);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    const std::string held = "[Look]\nSize=1\n\n[Mine]\nKeep=yes\n";
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(held.data(), static_cast<qint64>(held.size()));
    }
    // Whoever the copy runs as may write the folders: only the file's mode is in its way.
    for (const QString& folder : {home.path(), QFileInfo(file).path()})
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0000), 0);
    {
        Copy copy(home.path(), asAnotherUser);
        const std::string problem = copy.ask("settings-problem");
        EXPECT_NE(problem.find(path + " cannot be read (Permission denied)"), std::string::npos) << problem;
        EXPECT_NE(problem.find("saves none until the file can be read"), std::string::npos) << problem;
        EXPECT_EQ(copy.ask("settings"), "not saved");
        const std::string said = copy.finish();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
    }
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0U);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    EXPECT_EQ(readRegularFile(path, false).bytes, held);

    {
        Copy copy(home.path(), asAnotherUser);
        EXPECT_EQ(copy.ask("settings-problem"), "none");
        EXPECT_EQ(copy.ask("settings"), "saved");
    }
    const std::string saved = readRegularFile(path, false).bytes.value_or("");
    for (const char* line : {"Size=1\n", "[Mine]\nKeep=yes\n", "LandingShadow=true\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << saved;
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
