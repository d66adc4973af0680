// Games cut short: which one goes on, and how its file is made ready for it.
#include "engine/keycodes.h"
#include "session/session.h"
#include "session/tape.h"
#include "tests/session/headless_game.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <regex>
#include <string>

namespace gravitix {
namespace {

// A player's folders of the test's own: preferences and recorded games.
class Folders {
public:
    Folders() { QDir().mkpath(places.gamesDir); }

    QString game(const QString& name) const { return places.gamesDir + QLatin1Char('/') + name; }

    QString write(const QString& name, const std::string& bytes) const
    {
        QFile out(game(name));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return out.fileName();
    }

    static std::string read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
    }

    QTemporaryDir root;
    Places places{root.path() + QStringLiteral("/config"), {}, {}, root.path() + QStringLiteral("/games"), {}, {}};
};

std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int n = 0; n < times; ++n)
        all += text;
    return all;
}

// A game that ends by itself, dropping piece after piece, and whose recording
// has no end line, as when the program is killed at the name prompt.
const std::string endedByItsEvents = "seed 7\nnew\n" + repeated("key 32\nticks 100\n", 300);
const std::string stillRunning = "seed 7\nnew\nkey 37\n";

// The newest recording decides nothing on its own: one that leaves no game to
// go on with is passed over for the newest that does.
TEST(InterruptedGame, TheNewestThatCanGoOnIsFound)
{
    struct Case {
        const char* what;
        std::string newest;
    };
    const Case cases[] = {
        {"empty, started on a full disk", ""},
        {"ended by its events, without its end line", endedByItsEvents},
        {"ended by its end line", stillRunning + "# end quit\n"},
        {"malformed", stillRunning + "key 300\n"},
        {"a pipe", "pipe"},
        {"a link", "link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folders folders;
        const QString older = folders.write(QStringLiteral("20261201-100000-000.gxs"), stillRunning);
        const QString newest = folders.game(QStringLiteral("20261202-100000-000.gxs"));
        if (c.newest == "pipe")
            ASSERT_EQ(::mkfifo(QFile::encodeName(newest).constData(), 0600), 0);
        else if (c.newest == "link")
            ASSERT_TRUE(QFile::link(folders.write(QStringLiteral("elsewhere"), stillRunning), newest));
        else
            folders.write(QStringLiteral("20261202-100000-000.gxs"), c.newest);
        Session session(folders.places);
        const Reel reel = findInterruptedGame(session);
        EXPECT_EQ(reel.problem, "");
        EXPECT_EQ(reel.file, older);
    }
}

// The recording is on disk up to the event being played before a modal window
// opens: a game killed at its name prompt stays ended.
TEST(InterruptedGame, AGameKilledAtTheNamePromptStaysEnded)
{
    Folders played;
    Session session(played.places);
    session.start();
    HeadlessGame game(session);
    std::string atThePrompt;
    game.namePrompt = [&] {
        atThePrompt = Folders::read(session.recorder().file());
        return QString();
    };
    game.tape.input(scriptEvent(LineKind::key, vk::enter));
    ASSERT_NE(game.state().gameRunning, 0);
    for (int n = 0; n < 100000 && game.state().gameRunning != 0; ++n)
        game.tape.input(scriptEvent(n % 20 == 0 ? LineKind::key : LineKind::tick, vk::space));
    ASSERT_EQ(game.state().gameRunning, 0);
    ASSERT_FALSE(atThePrompt.empty()) << "the game ended without a score for the table";

    // What a kill at the prompt leaves on disk.
    Folders killed;
    killed.write(QStringLiteral("20261201-100000-000.gxs"), atThePrompt);
    Session after(killed.places);
    EXPECT_EQ(findInterruptedGame(after).problem, "no game was cut short, so there is none to resume");
}

// A recording cut inside its last line goes on after its last whole line: new
// play is not glued onto the part of a line, and the whole game replays.
TEST(InterruptedGame, ALineCutInsideIsCutOffBeforePlayGoesOn)
{
    Folders folders;
    const std::string whole = "seed 7\nnew\nat 10\nkey 37\n";
    // Longer than what play writes after it, so that no overwrite hides it.
    const QString file = folders.write(QStringLiteral("20261201-100000-000.gxs"), whole + "rand 0.5 0.25 0.125 0.0625 0.03125 0.015625 0.0");
    {
        Session session(folders.places);
        session.start();
        HeadlessGame game(session);
        const Reel reel = findInterruptedGame(session);
        ASSERT_EQ(reel.problem, "");
        ASSERT_EQ(game.tape.resume(reel), "");
        game.tape.input(scriptEvent(LineKind::key, vk::right));
    }
    const std::string after = Folders::read(file);
    EXPECT_EQ(after.substr(0, whole.size()), whole);
    EXPECT_TRUE(std::regex_match(after.substr(whole.size()), std::regex("at [0-9]+\npause\nat [0-9]+\nkey 39\n")))
        << after.substr(whole.size());
    EXPECT_EQ(readScriptFile(file).problem, "");
    Session again(folders.places);
    EXPECT_EQ(findInterruptedGame(again).file, file);
}

// Drops piece after piece until the game is over.
void playToTheEnd(HeadlessGame& game)
{
    game.tape.input(scriptEvent(LineKind::newGame));
    for (int n = 0; n < 100000 && game.state().gameRunning != 0; ++n)
        game.tape.input(scriptEvent(n % 20 == 0 ? LineKind::key : LineKind::tick, vk::space));
    ASSERT_EQ(game.state().gameRunning, 0);
}

// Two copies end their games together: the second enters its score while the
// first is still at its name prompt. When the first then prunes the folder, it
// goes by the table on disk, which holds both entries, so the second's link stays.
TEST(GamesOfTwoCopies, PruningGoesByTheTableOnDiskNotACopysOwn)
{
    Folders folders;
    Session first(folders.places);
    Session second(folders.places);
    first.start();
    second.start();
    HeadlessGame firstGame(first);
    HeadlessGame secondGame(second);
    secondGame.namePrompt = [] { return QStringLiteral("Bob"); };
    // The first enters its place, then the second plays and enters while the first's prompt is still up.
    firstGame.namePrompt = [&] {
        first.enterHighScore(firstGame.state().score, QStringLiteral("Ann"));
        playToTheEnd(secondGame);
        return QString();
    };
    playToTheEnd(firstGame);

    Session after(folders.places);
    after.start();
    const std::vector<TableCheck> table = verifyTable(after);
    ASSERT_EQ(table.size(), 2U);
    for (const TableCheck& place : table)
        EXPECT_EQ(place.verdict, TableCheck::Verdict::verified) << place.name;
}

} // namespace
} // namespace gravitix
