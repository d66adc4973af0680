// The recorded game below the window: what reaches the disk and when, what a
// replay shows and what it leaves alone.
#include "engine/engine.h"
#include "engine/keycodes.h"
#include "screen/screen.h"
#include "session/session.h"
#include "session/tape.h"
#include "tests/sim/shells.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace gravitix {
namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "gravitix_session_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

Places placesIn(const QString& root)
{
    return Places{root + QStringLiteral("/config/GRVX"), root + QStringLiteral("/sounds/"), QString(),
                  root + QStringLiteral("/data/gravitix/games"), settingsPath(root + QStringLiteral("/config")), QString()};
}

QByteArray contents(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The main window as the tape sees it, without Qt's widgets: its screen, its
// engine, and a name prompt answered "Ann" whenever the tape lets it come.
class Rig final : public Screen {
public:
    explicit Rig(const QString& root) : Screen(engine), session(placesIn(root))
    {
        application();
        session.start();
        // Every game is dealt from a seed of the test's, never from the time of day.
        tape.dealFrom([seed = std::uint32_t{7}]() mutable { return seed++; });
        tape.startUp();
    }

    void playCue(std::int16_t) override {}
    // The window's own rule of the name prompt.
    void recordHighScore() override
    {
        tape.enterHighScore([this] {
            ++namesAsked;
            onDiskAtPrompt = contents(session.recorder().file());
            return QStringLiteral("Ann");
        });
    }

    // What Timer1 delivers: nothing while it is off.
    void tick()
    {
        if (snapshot().timerEnabled)
            tape.input(scriptEvent(LineKind::tick));
    }
    void key(int code) { tape.input(scriptEvent(LineKind::key, static_cast<std::uint32_t>(code))); }
    const GameState& state() const { return engine.state(); }

    Session session;
    Tape tape{session, engine, *this};
    Engine engine{*this, tape.draws()};
    int namesAsked = 0;
    QByteArray onDiskAtPrompt;
};

// The headless driver's screen after a script's lines.
Snapshot replayed(const QByteArray& script)
{
    testing::SimShell sim;
    for (const QByteArray& text : script.split('\n')) {
        const ScriptLine line = parseScriptLine(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        EXPECT_EQ(sim.player.refusal(line), std::nullopt) << text.toStdString();
        sim.player.play(line);
    }
    return sim.snapshot();
}

QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// Plays a game to its end with drops only, a few ticks between them.
void dropUntilOver(Rig& rig)
{
    rig.key(vk::enter);
    for (int n = 0; n < 2000 && rig.state().gameRunning != 0; ++n) {
        if (n % 4 == 3)
            rig.key(vk::space);
        else
            rig.tick();
    }
    ASSERT_EQ(rig.state().gameRunning, 0);
}

// Whatever ends the program, the recording already holds the game as the
// player saw it last: after every key and every tick, read while the game
// goes on, it is whole lines that replay to the board on the screen, the
// falling piece where it was last drawn.
TEST(Tape, TheRecordingOnDiskReplaysToTheBoardShownAfterEveryEvent)
{
    QTemporaryDir root;
    Rig rig(root.path());
    std::mt19937 rng(11);
    const int keys[] = {vk::left, vk::right, vk::up, vk::down, vk::space, 'J', 'L', 'K'};
    int ticksSinceKey = 0;
    int midFall = 0;
    int games = 0;
    for (int n = 0; n < 400; ++n) {
        if (rig.state().gameRunning == 0) {
            rig.key(vk::enter);
            ++games;
        } else if (rng() % 6 == 0) {
            rig.key(keys[rng() % std::size(keys)]);
            ticksSinceKey = 0;
        } else {
            rig.tick();
            ++ticksSinceKey;
        }
        const QByteArray onDisk = contents(rig.session.recorder().file());
        ASSERT_TRUE(onDisk.endsWith('\n')) << "event " << n;
        ASSERT_EQ(replayed(onDisk).grid, rig.snapshot().grid) << "event " << n << ", recording:\n" << onDisk.toStdString();
        midFall += ticksSinceKey >= 2 && rig.state().gameRunning != 0 ? 1 : 0;
    }
    // Many pieces were dealt, and many pictures showed a piece falling for ticks after a key.
    EXPECT_GT(rig.state().pieceStats[0] + 10 * (games - 1), 10);
    EXPECT_GT(midFall, 100);
}

// A game cut short while its piece falls goes on with the piece where the
// last picture showed it, paused.
TEST(Tape, AGameKilledMidFallResumesWithThePieceWhereItWasShown)
{
    QTemporaryDir played;
    QTemporaryDir resumedRoot;
    Rig rig(played.path());
    rig.key(vk::enter);
    rig.key(vk::left);
    for (int n = 0; n < 7; ++n)
        rig.tick();
    ASSERT_NE(rig.state().gameRunning, 0);
    // The program is killed now: its file is all that is left of it.
    const QString gamesDir = placesIn(resumedRoot.path()).gamesDir;
    ASSERT_TRUE(QDir().mkpath(gamesDir));
    const QString copy = gamesDir + QLatin1Char('/') + QFileInfo(rig.session.recorder().file()).fileName();
    ASSERT_TRUE(QFile::copy(rig.session.recorder().file(), copy));

    Rig resumed(resumedRoot.path());
    const Reel reel = findInterruptedGame(resumed.session);
    ASSERT_EQ(reel.problem, "");
    ASSERT_EQ(reel.file, copy);
    ASSERT_EQ(resumed.tape.resume(reel), "");
    EXPECT_EQ(resumed.snapshot().grid, rig.snapshot().grid);
    EXPECT_EQ(resumed.snapshot().preview, rig.snapshot().preview);
    EXPECT_EQ(resumed.state().paused, 1);
}

// A game over that was never written as ended (the program killed while its
// table was up) is no game to go on with: the older cut-short game is.
TEST(Tape, AnEndedGameWithoutItsEndLineIsNotResumed)
{
    QTemporaryDir root;
    const QString gamesDir = placesIn(root.path()).gamesDir;
    QString over;
    {
        Rig rig(root.path());
        dropUntilOver(rig);
        over = rig.session.recorder().file();
    }
    QByteArray text = contents(over);
    ASSERT_TRUE(text.endsWith("# end over\n"));
    text.chop(static_cast<qsizetype>(std::string_view("# end over\n").size()));
    const QString older = gamesDir + QStringLiteral("/20000101-000000-000.gxs");
    {
        QFile out(older);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("seed 5\nat 0\nkey 13\nticks 3\n");
    }
    {
        QFile out(over);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text);
    }
    Rig rig(root.path());
    EXPECT_EQ(findInterruptedGame(rig.session).file, older);
    QFile::remove(older);
    const Reel none = findInterruptedGame(rig.session);
    EXPECT_EQ(none.exitStatus, 1);
    EXPECT_NE(none.problem, "");
}

// Killed while the name prompt is up, the game stays ended: everything that
// reached the engine is on disk before the prompt opens.
TEST(Tape, TheGameIsOnDiskToItsEndBeforeTheNamePrompt)
{
    QTemporaryDir root;
    Rig rig(root.path());
    dropUntilOver(rig);
    ASSERT_EQ(rig.namesAsked, 1);
    EXPECT_EQ(replayed(rig.onDiskAtPrompt).statusText, "Game Over");
    EXPECT_FALSE(rig.onDiskAtPrompt.contains("# end"));
}

// Every game of the table is held against its recording: ten played games all
// reach their scores; a recording changed by hand does not, and a place whose
// link is gone has none.
TEST(Tape, TheTableIsVerifiedAgainstItsRecordings)
{
    QTemporaryDir root;
    {
        Rig rig(root.path());
        for (int game = 0; game < 10; ++game)
            dropUntilOver(rig);
        EXPECT_EQ(rig.namesAsked, 10);
    }
    Rig rig(root.path());
    std::vector<TableCheck> checks = verifyTable(rig.session);
    ASSERT_EQ(checks.size(), 10u);
    for (const TableCheck& check : checks) {
        EXPECT_EQ(check.name, "Ann");
        EXPECT_EQ(check.verdict, TableCheck::Verdict::verified) << "place " << check.place;
        EXPECT_EQ(check.reached, check.score);
    }

    // Places whose score no other place has: each has a recording of its own.
    std::vector<std::size_t> own;
    for (std::size_t n = 0; n < checks.size(); ++n)
        if (std::count_if(checks.begin(), checks.end(), [&](const TableCheck& c) { return c.score == checks[n].score; }) == 1)
            own.push_back(n);
    ASSERT_GE(own.size(), 2u);
    const std::size_t changed = own.front();
    const std::size_t removed = own.back();

    // Another seed deals another game.
    const QString first = *rig.session.recordings().recordingOf(checks[changed].score, "Ann");
    QByteArray text = contents(first);
    const qsizetype seed = text.indexOf("seed ");
    text.insert(seed + 5, '1');
    QFile out(first);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text);
    out.close();
    ASSERT_TRUE(QFile::remove(*rig.session.recordings().recordingOf(checks[removed].score, "Ann")));
    checks = verifyTable(rig.session);
    EXPECT_EQ(checks[changed].verdict, TableCheck::Verdict::differs);
    EXPECT_NE(checks[changed].reached, checks[changed].score);
    EXPECT_EQ(checks[removed].verdict, TableCheck::Verdict::noRecording);
    for (std::size_t n = 0; n < checks.size(); ++n) {
        if (n != changed && n != removed) {
            EXPECT_EQ(checks[n].verdict, TableCheck::Verdict::verified) << "place " << checks[n].place;
        }
    }
}

// A replay shows the recorded game and nothing but it: a top-ten end asks no
// name and writes nothing, and from its start again it is the same game.
class Replayed : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rig rig(played.path());
        dropUntilOver(rig);
        ASSERT_EQ(rig.namesAsked, 1);
        recording = readScriptFile(rig.session.recorder().file());
        ASSERT_EQ(recording.problem, "");
        playedGrid = rig.snapshot().grid;
        playedScore = rig.snapshot().scoreText;
    }

    // Plays a practice game on to its end: a top-ten score, yet no name asked and no table.
    static void practiceToTheEnd(Rig& rig)
    {
        for (int n = 0; n < 2000 && rig.state().gameRunning != 0; ++n)
            n % 3 == 2 ? rig.key(vk::space) : rig.tick();
        ASSERT_EQ(rig.state().gameRunning, 0);
        EXPECT_GT(rig.state().score, 0);
        EXPECT_EQ(rig.namesAsked, 0);
        EXPECT_EQ(rig.session.preferencesFile().hiScores[1], 0);
    }

    // Steps through the replay to its end.
    static void stepToTheEnd(Rig& rig)
    {
        for (int n = 0; n < 500 && rig.tape.status() != "Game Over"; ++n)
            rig.tape.steer(Tape::Control::pieceOn);
        ASSERT_EQ(rig.tape.status(), "Game Over");
    }

    QTemporaryDir played;
    QTemporaryDir watched;
    ScriptFile recording;
    std::array<std::int8_t, gridCellCount> playedGrid{};
    std::string playedScore;
};

TEST_F(Replayed, ATopTenEndAsksNoNameAndWritesNothing)
{
    Rig rig(watched.path());
    rig.tape.startReplay(recording.lines);
    // Played event by event through its game over, as it is watched: no jump
    // restores the end without playing it.
    while (rig.tape.playReplayEvent())
        ;
    ASSERT_EQ(rig.tape.status(), "Game Over");
    EXPECT_EQ(rig.snapshot().grid, playedGrid);
    EXPECT_EQ(rig.snapshot().scoreText, playedScore);
    EXPECT_EQ(rig.namesAsked, 0);
    EXPECT_EQ(rig.session.preferencesFile().hiScores[1], 0);
    EXPECT_EQ(filesIn(placesIn(watched.path()).gamesDir), QStringList());
    EXPECT_EQ(filesIn(watched.path() + QStringLiteral("/config/GRVX/Gravitix")), QStringList());
}

// Taken over, the replay's game is the player's from exactly where it stood,
// recorded as a practice game that replays to its score and never enters the table.
TEST_F(Replayed, ATakenOverGameIsAPracticeGameOutOfTheTable)
{
    Rig rig(watched.path());
    rig.tape.startReplay(recording.lines);
    for (int n = 0; n < 3; ++n)
        rig.tape.steer(Tape::Control::pieceOn);
    for (int n = 0; n < 5; ++n)
        rig.tape.steer(Tape::Control::faster);
    const Snapshot atTakeOver = rig.snapshot();
    const QueuedPiece next = rig.state().nextQueue.first;
    rig.tape.takeOver();
    EXPECT_FALSE(rig.tape.replaying());
    EXPECT_EQ(rig.tape.status(), "Practice");
    EXPECT_TRUE(rig.snapshot() == atTakeOver);
    EXPECT_EQ(rig.state().nextQueue.first, next);
    const QString file = rig.session.recorder().file();
    ASSERT_FALSE(file.isEmpty());

    // Played on to its end: a top-ten score, but no name and no table.
    practiceToTheEnd(rig);
    const QByteArray text = contents(file);
    EXPECT_TRUE(text.startsWith("# practice\n")) << text.left(80).toStdString();
    EXPECT_TRUE(text.endsWith("# end over\n"));
    EXPECT_EQ(replayed(text).scoreText, rig.snapshot().scoreText);
}

// A practice game cut short (the program killed mid-game) and resumed is
// still practice: played to a top-ten end, it asks no name and stays out of
// the table.
TEST_F(Replayed, ACutShortPracticeGameResumedStaysOutOfTheTable)
{
    {
        Rig rig(watched.path());
        rig.tape.startReplay(recording.lines);
        rig.tape.steer(Tape::Control::pieceOn);
        rig.tape.takeOver();
        for (int n = 0; n < 20; ++n)
            rig.tick();
        ASSERT_NE(rig.state().gameRunning, 0);
        // Killed here: the recording has no end line.
    }
    Rig rig(watched.path());
    const Reel reel = findInterruptedGame(rig.session);
    ASSERT_EQ(reel.problem, "");
    ASSERT_TRUE(contents(reel.file).startsWith("# practice\n"));
    ASSERT_EQ(rig.tape.resume(reel), "");
    EXPECT_EQ(rig.tape.status(), "Paused");
    practiceToTheEnd(rig);
}

// The player's quit ends the game's recording, so that it is not offered
// back, unless the player asked for quit games to be kept.
TEST(Tape, AQuitGameIsKeptOnlyWhenAsked)
{
    for (const bool keep : {false, true}) {
        QTemporaryDir root;
        {
            Rig rig(root.path());
            Settings settings;
            settings.keepQuitGame = keep;
            ASSERT_TRUE(rig.session.saveSettings(settings));
            rig.key(vk::enter);
            for (int n = 0; n < 10; ++n)
                rig.tick();
            ASSERT_NE(rig.state().gameRunning, 0);
            rig.tape.quit();
        }
        Session after(placesIn(root.path()));
        after.start();
        const Reel reel = findInterruptedGame(after);
        EXPECT_EQ(reel.problem.empty(), keep) << "keep " << keep << ": " << reel.problem;
    }
}

TEST_F(Replayed, FromItsStartAgainItIsTheRecordedGame)
{
    Rig rig(watched.path());
    rig.tape.startReplay(recording.lines);
    for (int stop : {0, 1, 3, 9}) {
        for (int n = 0; n < stop; ++n)
            rig.tape.steer(Tape::Control::pieceOn);
        rig.tape.steer(Tape::Control::fromStart);
        SCOPED_TRACE("from the start after " + std::to_string(stop) + " pieces");
        EXPECT_NE(rig.state().gameRunning, 0);
        EXPECT_EQ(rig.state().pieceStats[0], 1);
        stepToTheEnd(rig);
        EXPECT_EQ(rig.snapshot().grid, playedGrid);
        EXPECT_EQ(rig.snapshot().scoreText, playedScore);
    }
}

// What a straight replay shows after `events` events, each tick of a run counted.
Snapshot straight(const ScriptLines& lines, long events)
{
    testing::SimShell sim;
    long played = 0;
    for (const ScriptLine& line : lines) {
        const std::uint32_t count = line.kind == LineKind::ticks ? line.number : 1;
        const bool event = line.kind != LineKind::at && line.kind != LineKind::blank;
        for (std::uint32_t n = 0; n < count; ++n) {
            if (event && played == events)
                return sim.snapshot();
            sim.player.play(line.kind == LineKind::ticks ? scriptEvent(LineKind::tick) : line);
            played += event ? 1 : 0;
        }
    }
    return sim.snapshot();
}

// Jumps to random events, back and forth, each checked against a straight replay.
void expectJumpsShowStraightPlay(Rig& rig, const ScriptLines& lines, int jumps)
{
    const long total = rig.tape.eventCount();
    std::mt19937 rng(17);
    for (int jump = 0; jump < jumps; ++jump) {
        const long target = static_cast<long>(rng() % static_cast<unsigned>(total + 1));
        rig.tape.seekEvent(target);
        // Inside a run of ticks that changes nothing the jump lands at its end,
        // which shows the same.
        ASSERT_GE(rig.tape.eventsPlayed(), target);
        ASSERT_TRUE(rig.snapshot() == straight(lines, target)) << "jump " << jump << " to event " << target;
        ASSERT_TRUE(rig.snapshot() == straight(lines, rig.tape.eventsPlayed())) << "jump " << jump;
    }
}

// A jump to any event, back or forth, shows what a straight replay shows there.
TEST(Tape, ASeekShowsWhatAStraightReplayShowsAtThatEvent)
{
    QTemporaryDir played;
    QString file;
    {
        Rig rig(played.path());
        std::mt19937 rng(3);
        const int keys[] = {vk::left, vk::right, vk::up, 'J', 'L', 'K', 'T', 'N', 'U', 'O'};
        // The large container without initial blocks: a long game.
        Preferences prefs = defaultPreferences();
        prefs[slot::containerSize] = 2;
        prefs[slot::initialBlocks] = 0;
        rig.tape.input(prefsEvent(prefs));
        rig.key(vk::enter);
        for (int n = 0; n < 3000 && rig.state().gameRunning != 0; ++n) {
            const unsigned roll = rng() % 40;
            if (roll < 6)
                rig.key(keys[rng() % std::size(keys)]);
            else if (roll == 6)
                rig.tape.input(scriptEvent(LineKind::pause));
            else if (roll == 7) {
                rig.tape.hold();
                rig.tick();
                rig.tape.release();
            } else
                rig.tick();
        }
        file = rig.session.recorder().file();
    }
    const ScriptFile recording = readScriptFile(file);
    ASSERT_EQ(recording.problem, "");
    QTemporaryDir watched;
    Rig rig(watched.path());
    rig.tape.startReplay(recording.lines);
    const long total = rig.tape.eventCount();
    ASSERT_GT(total, 300);
    expectJumpsShowStraightPlay(rig, recording.lines, 50);
    // Played on at its pace after a jump, the replay deals the recorded pieces.
    rig.tape.seekEvent(total / 3);
    for (int n = 0; n < 4; ++n)
        rig.tape.steer(Tape::Control::faster);
    const int dealt = rig.state().pieceStats[0];
    for (int wait = 0; wait < 6000 && rig.state().pieceStats[0] < dealt + 2; ++wait) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    ASSERT_GE(rig.state().pieceStats[0], dealt + 2);
    EXPECT_TRUE(rig.snapshot() == straight(recording.lines, rig.tape.eventsPlayed()));
}

// A script of hundreds of thousands of events, game after game: the replay
// keeps fewer moments the longer it is, and still lands every jump and every
// step a piece on exactly where a straight replay stands.
TEST(Tape, ALongReplayJumpsAndStepsExactly)
{
    std::vector<ScriptLine> lines = {scriptEvent(LineKind::seed, 11)};
    testing::SimShell sim;
    sim.player.play(lines.back());
    std::mt19937 rng(5);
    const int keys[] = {vk::left, vk::right, vk::up, vk::space};
    // Every line but a time or a comment counts, the seed too.
    long events = 1;
    auto add = [&](const ScriptLine& line) {
        lines.push_back(line);
        sim.player.play(line);
        ++events;
    };
    while (events < 300000) {
        add(scriptEvent(LineKind::newGame));
        while (sim.engine.state().gameRunning != 0)
            add(rng() % 8 == 0 ? scriptEvent(LineKind::key, static_cast<std::uint32_t>(keys[rng() % std::size(keys)]))
                               : scriptEvent(LineKind::tick));
    }
    const ScriptLines script(lines);
    QTemporaryDir watched;
    Rig rig(watched.path());
    rig.tape.startReplay(script);
    ASSERT_EQ(rig.tape.eventCount(), events);
    expectJumpsShowStraightPlay(rig, script, 12);
    // A piece at a time, from a jump in the middle: each step deals the next piece.
    rig.tape.seekEvent(events / 2);
    for (int step = 0; step < 5; ++step) {
        const int dealt = rig.state().pieceStats[0];
        const bool sameGame = rig.state().gameRunning != 0;
        rig.tape.steer(Tape::Control::pieceOn);
        if (sameGame && rig.state().gameRunning != 0 && rig.state().pieceStats[0] > 1) {
            EXPECT_EQ(rig.state().pieceStats[0], dealt + 1) << "step " << step;
        }
        ASSERT_TRUE(rig.snapshot() == straight(script, rig.tape.eventsPlayed())) << "step " << step;
    }
}

} // namespace
} // namespace gravitix
