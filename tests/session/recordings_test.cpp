#include "session/recordings.h"

#include "session/session.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ctime>
#include <sys/time.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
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

    // Gives each recording of the folder the time of its name as the time it
    // was written, as the recorder would have; a name of no real time, the
    // oldest time there is.
    void writtenAtTheirNames() const
    {
        for (const QString& name : QDir(dir()).entryList({QStringLiteral("*.gxs")}, QDir::Files)) {
            QDateTime named = QDateTime::fromString(name.left(15), QStringLiteral("yyyyMMdd-HHmmss"));
            named.setTimeZone(QTimeZone::utc());
            const struct timeval times[2] = {{named.isValid() ? named.toSecsSinceEpoch() : 0, 0}, {named.isValid() ? named.toSecsSinceEpoch() : 0, 0}};
            EXPECT_EQ(::utimes(QFile::encodeName(dir() + QLatin1Char('/') + name).constData(), times), 0);
        }
    }

    std::optional<QString> newestInterrupted() const
    {
        // The newest recording without an end that no copy holds.
        for (const QString& file : recordings.unendedGames())
            if (!recordings.claim(file).heldElsewhere)
                return file;
        return std::nullopt;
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

// Only a regular file is read, without waiting and only up to a bound: a device,
// a pipe or a folder where a script is named is refused, and so is a file too
// large to be a game or a line too long to be a line.
TEST_F(GamesFolder, AScriptIsReadOnlyFromARegularFileOfBoundedSize)
{
    const QString fifo = dir() + QStringLiteral("/fifo.gxs");
    QDir().mkpath(dir());
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString huge = write(QStringLiteral("huge.gxs"), "");
    ASSERT_TRUE(QFile::resize(huge, (qint64{64} << 20) + 1));
    const QString zeroLink = dir() + QStringLiteral("/zero.gxs");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zeroLink));
    const QString longLine = write(QStringLiteral("long.gxs"), "new\nkey " + QByteArray(70000, '1') + "\n");
    struct Case {
        QString file;
        std::string problem;
    };
    const Case cases[] = {
        {QStringLiteral("/dev/zero"), "/dev/zero: not a regular file"},
        {zeroLink, QFile::encodeName(zeroLink).toStdString() + ": not a regular file"},
        {fifo, QFile::encodeName(fifo).toStdString() + ": not a regular file"},
        {dir(), QFile::encodeName(dir()).toStdString() + ": not a regular file"},
        {huge, QFile::encodeName(huge).toStdString() + ": larger than 64 MiB"},
        {longLine, QFile::encodeName(longLine).toStdString() + ": line 2: line longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        const ScriptFile script = readScriptFile(c.file);
        EXPECT_EQ(script.problem, c.problem);
    }
    // Inside the games folder a link is not followed at all.
    const QString game = write(QStringLiteral("game.gxs"), "new\n");
    const QString gameLink = dir() + QStringLiteral("/link.gxs");
    ASSERT_TRUE(QFile::link(game, gameLink));
    EXPECT_EQ(readScriptFile(gameLink, true).problem, "");
    EXPECT_NE(readScriptFile(gameLink, false).problem, "");
}

// table-links names plain files of the folder: an entry that leads out of it, or
// to a link, ties no game to the table; a pipe in its place is not waited on,
// and a link in its place is neither read nor written through.
TEST_F(GamesFolder, TableLinksLeadOnlyToRecordingsInTheFolder)
{
    const QString outside = root.path() + QStringLiteral("/outside.gxs");
    QFile(outside).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile(outside).exists());
    const QString linked = dir() + QStringLiteral("/20261201-100000-000.gxs");
    QDir().mkpath(dir());
    ASSERT_TRUE(QFile::link(outside, linked));
    write(QStringLiteral("20261202-100000-000.gxs"), "new\n");
    write(QStringLiteral("table-links"), "../outside.gxs\t900\tAnn\n"
                                         "20261201-100000-000.gxs\t800\tBob\n"
                                         "games/20261202-100000-000.gxs\t700\tCid\n"
                                         "20261202-100000-000.gxs\t600\tDee\n");
    EXPECT_EQ(recordings.recordingOf(900, "Ann"), std::nullopt);
    EXPECT_EQ(recordings.recordingOf(800, "Bob"), std::nullopt);
    EXPECT_EQ(recordings.recordingOf(700, "Cid"), std::nullopt);
    EXPECT_EQ(recordings.recordingOf(600, "Dee"), dir() + QStringLiteral("/20261202-100000-000.gxs"));

    const QString links = dir() + QStringLiteral("/table-links");
    ASSERT_TRUE(QFile::remove(links));
    ASSERT_EQ(::mkfifo(QFile::encodeName(links).constData(), 0600), 0);
    EXPECT_EQ(recordings.recordingOf(600, "Dee"), std::nullopt);

    ASSERT_TRUE(QFile::remove(links));
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
    {
        QFile other(elsewhere);
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("someone else's\n");
    }
    ASSERT_TRUE(QFile::link(elsewhere, links));
    recordings.linkEntry(dir() + QStringLiteral("/20261202-100000-000.gxs"), 600, "Dee");
    PrefsFile table = defaultPrefsFile();
    recordings.prune(table, 100);
    EXPECT_EQ(read(elsewhere), "someone else's\n");
    EXPECT_TRUE(QFileInfo(links).isSymLink());
}

// A link named like a recording is never written through: a new game does not
// reuse it and a resumed one does not follow it.
TEST_F(GamesFolder, ARecordingIsNeverWrittenThroughALink)
{
    const QString outside = root.path() + QStringLiteral("/outside.gxs");
    {
        QFile file(outside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("seed 1\nnew\n");
    }
    QDir().mkpath(dir());
    const QString linked = dir() + QStringLiteral("/20261201-100000-000.gxs");
    ASSERT_TRUE(QFile::link(outside, linked));
    EXPECT_EQ(newestInterrupted(), std::nullopt);
    EXPECT_FALSE(recordings.claim(linked).lock.valid());
    GameRecorder recorder(recordings);
    ::testing::internal::CaptureStderr();
    recorder.continueGame(linked, 10);
    recorder.record(scriptEvent(LineKind::key, 37));
    recorder.flush();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(read(outside), "seed 1\nnew\n");
}

// A hundred recordings named in the future, by a clock that ran ahead or by an
// older version's local time, never cost the game just played: pruning after
// each game keeps the newest by name, by the time each was written, and the
// game just written, even when the clock that ran ahead wrote them too.
TEST_F(GamesFolder, RecordingsNamedInTheFutureNeverCostTheGameJustPlayed)
{
    struct Case {
        const char* what;
        std::time_t writtenAt;
        int gamesKept; // of the three played in a row
    };
    const Case cases[] = {
        {"named ahead, written long ago", 1577836800 /* 2020 */, 3},
        {"named and written ahead", 4102444800 /* 2100 */, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        const QString games = home.path() + QStringLiteral("/games");
        QDir().mkpath(games);
        for (int n = 0; n < 100; ++n) {
            const QString file = games + QString::asprintf("/20990101-0000%02d-%03d.gxs", n / 60, n % 60);
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("seed 1\nnew\n# end over\n");
            out.close();
            const struct timeval times[2] = {{c.writtenAt, 0}, {c.writtenAt, 0}};
            ASSERT_EQ(::utimes(QFile::encodeName(file).constData(), times), 0);
        }
        Session session(Places{home.path() + QStringLiteral("/GRVX"), {}, {}, games, {}, {}});
        session.start();
        QStringList played;
        for (int game = 0; game < 3; ++game) {
            session.recorder().startGame(defaultPreferences(), 7);
            session.recorder().record(scriptEvent(LineKind::newGame));
            played << session.recorder().file();
            session.endRecording(GameEnd::over);
            EXPECT_TRUE(QFile::exists(played.back())) << "game " << game + 1 << " was pruned as it ended";
        }
        int kept = 0;
        for (const QString& file : played)
            kept += QFile::exists(file) ? 1 : 0;
        EXPECT_EQ(kept, c.gamesKept);
        EXPECT_EQ(session.recordings().games().size(), 100 + c.gamesKept);
    }
}

// The folder's lock held elsewhere for longer than a link waits, as by a copy
// pruning back to back: the link waits beside the table instead of being lost.
// Its game is found from the table meanwhile and kept from pruning; the next
// prune, or the next start of a copy, makes the link.
TEST_F(GamesFolder, ALinkThatCannotBeMadeInTimeIsMadeLater)
{
    QStringList old;
    for (int n = 0; n < 4; ++n)
        old << write(QStringLiteral("2026121%1-100000-000.gxs").arg(n), "seed 1\nnew\n# end over\n");
    const QString first = write(QStringLiteral("20261214-100000-000.gxs"), "seed 2\nnew\n# end over\n");
    const QString second = write(QStringLiteral("20261215-100000-000.gxs"), "seed 3\nnew\n# end over\n");
    PrefsFile table = defaultPrefsFile();
    table.hiNames[1] = "Ann";
    table.hiScores[1] = 900;
    table.hiNames[2] = "Bob";
    table.hiScores[2] = 800;
    const QString links = dir() + QStringLiteral("/table-links");
    const QString pending = dir() + QStringLiteral("/table-links-pending");
    // The folder's lock, as another copy takes it.
    const auto holdFolder = [this] {
        const int fd = ::open(QFile::encodeName(dir()).constData(), O_RDONLY | O_DIRECTORY);
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
        return fd;
    };

    int held = holdFolder();
    recordings.linkEntry(first, 900, "Ann");
    EXPECT_EQ(recordings.recordingOf(900, "Ann"), first);
    EXPECT_EQ(read(links), "");
    ::close(held);
    recordings.prune(table, 0);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_FALSE(QFile::exists(old[0]));
    EXPECT_EQ(read(links), "20261214-100000-000.gxs\t900\tAnn\n");
    EXPECT_EQ(read(pending), "");

    held = holdFolder();
    recordings.linkEntry(second, 800, "Bob");
    ::close(held);
    Session session(Places{root.path() + QStringLiteral("/GRVX"), {}, {}, dir(), {}, {}});
    session.start();
    EXPECT_EQ(read(links), "20261214-100000-000.gxs\t900\tAnn\n20261215-100000-000.gxs\t800\tBob\n");
    EXPECT_EQ(read(pending), "");
}

// Pruning deletes only what the recorder wrote: names of its own form that are
// regular files, the oldest beyond the newest hundred; never a file of another
// name, nor a link, nor what it points to. New recordings are named in UTC, so
// that a time zone that changes never makes the newest game look old.
TEST_F(GamesFolder, PruningDeletesOnlyTheRecordersOwnFiles)
{
    QStringList games;
    for (int n = 0; n < 120; ++n)
        games << QStringLiteral("202612%1-1000%2-000.gxs").arg(10 + n / 60).arg(n % 60, 2, 10, QLatin1Char('0'));
    for (const QString& name : games)
        write(name, "new\n# end over\n");
    const QStringList foreign = {QStringLiteral("00000000-000000-000.GXS"), QStringLiteral("notes.gxs"),
                                 QStringLiteral("00000000-000000-000.gxs.gxs"), QStringLiteral("x00000000-000000-000.gxs"),
                                 QStringLiteral("00000000-000000-0000.gxs"), QStringLiteral("00000000-000000-000-x.gxs")};
    for (const QString& name : foreign)
        write(name, "keep\n");
    const QString outside = root.path() + QStringLiteral("/outside.gxs");
    QFile(outside).open(QIODevice::WriteOnly);
    const QString link = dir() + QStringLiteral("/00000000-000000-001.gxs");
    ASSERT_TRUE(QFile::link(outside, link));
    // Two games of the same millisecond: the second takes "-2".
    write(QStringLiteral("00000000-000000-002-2.gxs"), "new\n# end over\n");
    writtenAtTheirNames();

    recordings.prune(defaultPrefsFile(), 100);
    QStringList left = QDir(dir()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    QStringList expected = foreign + games.mid(20) + QStringList{QStringLiteral("00000000-000000-001.gxs"), QStringLiteral("table-links")};
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(QFile::exists(outside));

    // Named in UTC, whatever the time zone says.
    qputenv("TZ", "XYZ-14");
    ::tzset();
    const QString before = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    GameRecorder recorder(recordings);
    recorder.startGame(defaultPreferences(), 1);
    const QString after = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    qunsetenv("TZ");
    ::tzset();
    const QString name = QFileInfo(recorder.file()).completeBaseName();
    EXPECT_TRUE(Recordings::isRecordingName(QFileInfo(recorder.file()).fileName()));
    EXPECT_GE(name.left(19), before);
    EXPECT_LE(name.left(19), after);
}

} // namespace
} // namespace gravitix
