#include "prefs/prefsfile.h"
#include "session/places.h"
#include "session/prefsstore.h"
#include "session/rehearsal.h"
#include "session/session.h"
#include "session/tape.h"
#include "tests/session/copy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace gravitix {
namespace {

std::string prefsLine(const Preferences& prefs)
{
    std::string line = "prefs";
    for (int s = 1; s <= slotCount; ++s)
        line += ' ' + std::to_string(prefs[s]);
    return line;
}

// Two copies started on the same file, each saving in turn: nothing either of
// them saved is lost, whatever the other read at its start.
TEST(TwoCopies, KeepEachOthersSaves)
{
    QTemporaryDir configHome;
    ASSERT_TRUE(configHome.isValid());
    Copy a(configHome.path());
    Copy b(configHome.path());

    Preferences large = defaultPreferences();
    large[slot::containerSize] = 2;
    EXPECT_EQ(b.ask(prefsLine(large)), "saved");
    EXPECT_EQ(a.ask("enter 500 Ann"), "saved");
    EXPECT_EQ(b.ask("enter 700 Bob"), "saved");

    const std::optional<PrefsFile> file = loadPreferencesFile(configHome.path() + QStringLiteral("/GRVX"));
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->savedPrefs, large);
    EXPECT_EQ(file->hiNames[1], "Bob");
    EXPECT_EQ(file->hiScores[1], 700);
    EXPECT_EQ(file->hiNames[2], "Ann");
    EXPECT_EQ(file->hiScores[2], 500);
    EXPECT_EQ(file->hiScores[3], 0);

    // An erase in one copy and an entry in the other: the entry stands alone.
    EXPECT_EQ(a.ask("erase"), "saved");
    EXPECT_EQ(b.ask("enter 300 Cy"), "saved");
    const std::optional<PrefsFile> after = loadPreferencesFile(configHome.path() + QStringLiteral("/GRVX"));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->savedPrefs, large);
    EXPECT_EQ(after->hiNames[1], "Cy");
    EXPECT_EQ(after->hiScores[2], 0);
}

// Many saves from two copies at the same moment: every entry lands.
TEST(TwoCopies, SavingAtTheSameMomentLosesNothing)
{
    QTemporaryDir configHome;
    ASSERT_TRUE(configHome.isValid());
    Copy a(configHome.path());
    Copy b(configHome.path());
    // Both copies get all their lines at once and save as fast as they can.
    for (int round = 0; round < 5; ++round) {
        a.send("enter " + std::to_string(1000 + round) + " A");
        b.send("enter " + std::to_string(2000 + round) + " B");
    }
    for (int round = 0; round < 5; ++round) {
        EXPECT_EQ(a.answer(), "saved");
        EXPECT_EQ(b.answer(), "saved");
    }
    const std::optional<PrefsFile> file = loadPreferencesFile(configHome.path() + QStringLiteral("/GRVX"));
    ASSERT_TRUE(file.has_value());
    for (int p = 1; p <= placeCount; ++p) {
        const bool fromB = p <= 5;
        EXPECT_EQ(file->hiNames[static_cast<std::size_t>(p)], fromB ? "B" : "A") << "place " << p;
        EXPECT_EQ(file->hiScores[static_cast<std::size_t>(p)], (fromB ? 2004 : 1004) - (p - 1) % 5) << "place " << p;
    }
}

std::string fileText(const QString& path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? in.readAll().toStdString() : std::string();
}

// Two copies told to resume at the same moment, as by a double click on the
// menu's entry: one goes on with the game cut short, the other says the game
// is already open and writes nothing into it.
TEST(TwoCopies, OnlyOneGoesOnWithAGameCutShort)
{
    // Long enough that reading and replaying it takes a while, as a real game's does.
    std::string cut = "seed 7\nnew\n";
    for (int n = 0; n < 20000; ++n)
        cut += "at 5\nkey 37\nat 5\nkey 39\n";
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString games = home.path() + QStringLiteral("/share/gravitix/games");
        ASSERT_TRUE(QDir().mkpath(games));
        const QString file = games + QStringLiteral("/20261201-100000-000.gxs");
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(cut.data(), static_cast<qint64>(cut.size()));
        }
        {
            Copy a(home.path());
            Copy b(home.path());
            a.send("resume");
            b.send("resume");
            const std::string fromA = a.answer();
            const std::string fromB = b.answer();
            std::vector<std::string> answers = {fromA, fromB};
            std::sort(answers.begin(), answers.end());
            EXPECT_EQ(answers, (std::vector<std::string>{"done", "the game is already open"}));
            Copy& resumer = fromA == "done" ? a : b;
            EXPECT_EQ(resumer.ask("key 39"), "done");
            // Both end without quitting: the game stays cut short.
        }
        const std::string after = fileText(file);
        ASSERT_EQ(after.substr(0, cut.size()), cut);
        // The resumed game is paused where it stopped; then one key, once.
        EXPECT_TRUE(std::regex_match(after.substr(cut.size()), std::regex("at [0-9]+\npause\nat [0-9]+\nkey 39\n")))
            << after.substr(cut.size());
    }
}

// One copy plays while another, as its games window, lists and deletes: the
// game in play is marked as such and its Delete refused, by the lock the
// player's copy holds on the recording. When the player's copy is gone
// without its game's end, as in a crash, the game is there to resume and
// replays; only then does the Delete go through.
TEST(TwoCopies, TheGameOneCopyPlaysIsNotDeletedByTheOther)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    std::optional<Copy> player(std::in_place, home.path());
    Copy other(home.path());
    ASSERT_EQ(player->ask("new"), "done");
    for (const char* key : {"key 37", "key 32", "key 39", "key 32"})
        ASSERT_EQ(player->ask(key), "done");

    EXPECT_EQ(other.ask("games"), "1 games, 1 playing");
    EXPECT_EQ(other.ask("delete"), "the game is being played");
    const QString games = home.path() + QStringLiteral("/share/gravitix/games");
    const QStringList left = QDir(games).entryList({QStringLiteral("*.gxs")}, QDir::Files);
    ASSERT_EQ(left.size(), 1);
    const QString file = games + QLatin1Char('/') + left.front();

    player.reset();
    const ScriptFile script = readScriptFile(file);
    ASSERT_EQ(script.problem, "");
    // Every key the player pressed is there, and the game replays to them all, still running.
    long keys = 0;
    for (std::size_t n = 0; n < script.lines.size(); ++n)
        keys += script.lines.kind(n) == LineKind::key ? 1 : 0;
    EXPECT_EQ(keys, 4);
    EXPECT_TRUE(Rehearsal().leavesGameRunning(script.lines));
    Session session(Places{home.path() + QStringLiteral("/GRVX"), QString(), QString(), games, QString(), QString()});
    session.start();
    EXPECT_EQ(findInterruptedGame(session).file, file);

    EXPECT_EQ(other.ask("games"), "1 games, 0 playing");
    EXPECT_EQ(other.ask("delete"), "deleted");
    EXPECT_FALSE(QFile::exists(file));
}

// One copy prunes the folder back to back, keeping no game but the table's,
// while another plays games into the table: however long the pruner holds the
// folder, every place ends tied to the recording that reaches its score.
TEST(TwoCopies, EveryPlaceStaysLinkedWhileAnotherCopyPrunesBackToBack)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString games = home.path() + QStringLiteral("/share/gravitix/games");
    ASSERT_TRUE(QDir().mkpath(games));
    Copy pruner(home.path());
    Copy player(home.path());
    ASSERT_EQ(pruner.ask("prune 5 0"), "pruning");
    for (int game = 0; game < 3; ++game) {
        player.send("play");
        ASSERT_EQ(player.answer(), "name?");
        player.send("P" + std::to_string(game));
        EXPECT_TRUE(player.answer().starts_with("over ")) << "game " << game + 1 << " did not end";
    }
    EXPECT_TRUE(pruner.answer().starts_with("pruned ")) << "the pruner did not finish";

    Session session(Places{home.path() + QStringLiteral("/GRVX"), QString(), QString(), games, QString(), QString()});
    session.start();
    const std::vector<TableCheck> table = verifyTable(session);
    ASSERT_EQ(table.size(), 3U);
    for (const TableCheck& place : table)
        EXPECT_EQ(place.verdict, TableCheck::Verdict::verified) << "place " << place.place << " (" << place.name << ")";
}

// Five copies ending their games at the same moment, in a folder already past
// the hundred games it keeps, with files of other programs beside them: every
// game enters the table, each place links to the recording that reaches its
// score, and pruning deletes only old recordings of the game's own naming.
TEST(FiveCopies, EndingGamesAtOnceKeepEveryPlaceLinked)
{
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString games = home.path() + QStringLiteral("/share/gravitix/games");
        ASSERT_TRUE(QDir().mkpath(games));
        const std::string ended = "seed 7\nnew\nat 5\nkey 32\n# end quit\n";
        for (int n = 0; n < 120; ++n) {
            QFile out(games + QString::asprintf("/20200101-0000%02d-%03d.gxs", n / 60, n % 60 * 10));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(ended.data(), static_cast<qint64>(ended.size()));
        }
        const QStringList foreign = {QStringLiteral("notes.gxs"), QStringLiteral("20200101-000000-000.GXS"),
                                     QStringLiteral("20200101-000000-000.gxs.bak")};
        for (const QString& name : foreign) {
            QFile out(games + QLatin1Char('/') + name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        }

        // Each game is played up to its name prompt; then the five names go at once.
        std::vector<std::unique_ptr<Copy>> copies;
        for (int n = 0; n < 5; ++n)
            copies.push_back(std::make_unique<Copy>(home.path()));
        for (auto& copy : copies)
            copy->send("play");
        for (auto& copy : copies)
            ASSERT_EQ(copy->answer(), "name?");
        for (std::size_t n = 0; n < copies.size(); ++n)
            copies[n]->send("P" + std::to_string(n));
        for (auto& copy : copies)
            EXPECT_TRUE(copy->answer().starts_with("over ")) << "a game did not end";
        copies.clear();

        // The folders the copies found in the same surroundings.
        Session session(Places{home.path() + QStringLiteral("/GRVX"), QString(), QString(), games, settingsPath(home.path()), QString()});
        session.start();
        const std::vector<TableCheck> table = verifyTable(session);
        ASSERT_EQ(table.size(), 5U);
        for (const TableCheck& place : table)
            EXPECT_EQ(place.verdict, TableCheck::Verdict::verified) << "place " << place.place << " (" << place.name << ")";
        // The five new games and the newest of the old ones make the hundred kept.
        EXPECT_EQ(session.recordings().games().size(), 100);
        for (const QString& name : foreign)
            EXPECT_TRUE(QFile::exists(games + QLatin1Char('/') + name)) << name.toStdString();
    }
}

} // namespace
} // namespace gravitix
