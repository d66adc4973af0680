#include "session/recordings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace gravitix {
namespace {

class GamesFolder : public ::testing::Test {
protected:
    QString dir() const { return root.path() + QStringLiteral("/games"); }

    QString write(const QString& name, const QByteArray& bytes) const
    {
        QDir().mkpath(dir());
        QFile out(dir() + QLatin1Char('/') + name);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return out.fileName();
    }

    std::string read(const QString& file) const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
    }

    std::optional<QString> newestInterrupted() const
    {
        const QStringList games = recordings.interruptedGames();
        return games.empty() ? std::nullopt : std::optional(games.front());
    }

    QTemporaryDir root;
    Recordings recordings{dir()};
};

TEST_F(GamesFolder, TheRecorderWritesTheGameAsAScriptThatEndsAsTheGameEnded)
{
    GameRecorder recorder(recordings);
    Preferences prefs = defaultPreferences();
    prefs[slot::containerSize] = 2;
    recorder.startGame(prefs, 12345);
    ASSERT_TRUE(recorder.recording());
    recorder.record(scriptEvent(LineKind::newGame));
    for (int i = 0; i < 3; ++i)
        recorder.record(scriptEvent(LineKind::tick));
    recorder.record(scriptEvent(LineKind::key, 37));
    recorder.record(scriptEvent(LineKind::tick));
    // Nothing of the game reaches the file before a flush but its head.
    EXPECT_EQ(read(recorder.file()), "prefs 1 1 1 1 1 1 1 1 0 1 0 1 2 1 1 2\nseed 12345\n");
    recorder.flush();
    recorder.endGame(GameEnd::over);
    EXPECT_FALSE(recorder.recording());

    const ScriptFile script = readScriptFile(recorder.file());
    ASSERT_EQ(script.problem, "");
    std::vector<LineKind> kinds;
    for (const ScriptLine& line : script.lines)
        kinds.push_back(line.kind);
    const std::vector<LineKind> expected = {LineKind::prefs, LineKind::seed, LineKind::at,    LineKind::newGame, LineKind::ticks,
                                            LineKind::at,    LineKind::key,  LineKind::tick, LineKind::blank};
    EXPECT_EQ(kinds, expected);
    EXPECT_TRUE(read(recorder.file()).ends_with("# end over\n"));
    EXPECT_EQ(newestInterrupted(), std::nullopt);
}

TEST_F(GamesFolder, AGameWithoutAnEndCanBeResumedUnlessACopyStillWritesIt)
{
    write(QStringLiteral("20261201-100000-000.gxs"), "seed 1\nnew\nticks 5\n");
    write(QStringLiteral("20261202-100000-000.gxs"), "seed 2\nnew\nticks 5\n# end quit\n");
    EXPECT_EQ(newestInterrupted(), dir() + QStringLiteral("/20261201-100000-000.gxs"));

    // The newest cut-short game comes first, but not while a running copy writes it.
    const QString newest = write(QStringLiteral("20261203-100000-000.gxs"), "seed 3\nnew\n");
    EXPECT_EQ(newestInterrupted(), newest);
    const int fd = ::open(QFile::encodeName(newest).constData(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_EQ(newestInterrupted(), dir() + QStringLiteral("/20261201-100000-000.gxs"));
    ::close(fd);

    // Resumed and played on, it ends like any game.
    GameRecorder recorder(recordings);
    recorder.continueGame(newest, 5000);
    recorder.record(scriptEvent(LineKind::key, 32));
    recorder.endGame(GameEnd::over);
    EXPECT_EQ(read(newest), "seed 3\nnew\nat 5000\nkey 32\n# end over\n");
}

TEST_F(GamesFolder, PruningKeepsTheNewestGamesAndEveryGameInTheTable)
{
    QStringList names;
    for (int n = 0; n < 8; ++n)
        names << write(QStringLiteral("202612%1-100000-000.gxs").arg(n + 10), "new\n# end over\n");
    PrefsFile table = defaultPrefsFile();
    table.hiNames[1] = "Ann\tthe\tbest";
    table.hiScores[1] = 900;
    recordings.linkEntry(names[1], 900, "Ann\tthe\tbest");
    // Linked once, then gone from the table: the link goes too.
    recordings.linkEntry(names[2], 50, "Bob");

    recordings.prune(table, 3);
    QStringList left = QDir(dir()).entryList({QStringLiteral("*.gxs")}, QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("20261211-100000-000.gxs"), QStringLiteral("20261215-100000-000.gxs"),
                                 QStringLiteral("20261216-100000-000.gxs"), QStringLiteral("20261217-100000-000.gxs")}));
    EXPECT_EQ(recordings.recordingOf(900, "Ann\tthe\tbest"), names[1]);
    EXPECT_EQ(recordings.recordingOf(50, "Bob"), std::nullopt);
    EXPECT_EQ(recordings.recordingOf(900, "Ann"), std::nullopt);
}

TEST_F(GamesFolder, AFolderThatCannotBeWrittenLeavesTheGameUnrecorded)
{
    // A file where the folder must be.
    QFile blocker(dir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    GameRecorder recorder(recordings);
    ::testing::internal::CaptureStderr();
    recorder.startGame(defaultPreferences(), 1);
    recorder.record(scriptEvent(LineKind::newGame));
    recorder.flush();
    recorder.startGame(defaultPreferences(), 2);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(recorder.recording());
    // Said once a run, not once a game (ctest runs each test in a process of its own).
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_NE(said.find("the game plays on unrecorded"), std::string::npos) << said;
}

TEST_F(GamesFolder, AScriptFileSaysWhereItIsMalformed)
{
    const QString file = write(QStringLiteral("bot.gxs"), "# a bot\r\nrand .5 .25\nnew\nkey 999\n");
    const ScriptFile script = readScriptFile(file);
    EXPECT_EQ(script.problem, QFile::encodeName(file).toStdString() + ": line 4: number out of range: 999");
    EXPECT_EQ(readScriptFile(dir() + QStringLiteral("/none.gxs")).problem.empty(), false);
}

} // namespace
} // namespace gravitix
