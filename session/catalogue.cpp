/*
 * Answers questions about recorded games by replaying them: what a game scored is found by playing
 * its lines through a Rehearsal and reading the score label, then compared with the table. A place
 * of the table and its recording are tied together by score and name through recordingOf. Showing,
 * checking and listing read the files without a claim, while resuming claims a recording first and
 * hands the lock on inside the Reel. A Reel with a non-empty problem has nothing to play, so
 * callers test that before using its lines.
 */
#include "session/catalogue.h"

#include "prefs/prefsfile.h"
#include "session/rehearsal.h"
#include "session/session.h"

#include <QFileInfo>
#include <QTimeZone>

#include <map>

namespace gravitix {

namespace {

Reel readReel(const QString& file, bool followLinks)
{
    ScriptFile script = readScriptFile(file, followLinks);
    Reel reel{file, std::move(script.lines), std::move(script.problem), 0};
    // The text was moved out of script just above, so the test has to look at the reel's copy.
    // Status 2 marks a file that was named or found but has a problem; noReel gives 1 when there
    // is nothing to play.
    if (!reel.problem.empty())
        reel.exitStatus = 2;
    return reel;
}

Reel noReel(const char* why) { return Reel{{}, {}, why, 1}; }

} // namespace

// Places count from 1 and index the table's arrays directly, unchecked, so callers stay within 1
// to placeCount. An empty name and one of spaces alone both count as free.
bool placeTaken(const PrefsFile& table, int place)
{
    const std::string& name = table.hiNames[static_cast<std::size_t>(place)];
    return name.find_first_not_of(' ') != std::string::npos;
}

std::vector<TableCheck> verifyTable(const Session& session)
{
    std::vector<TableCheck> checks;
    const PrefsFile& table = session.preferencesFile();
    for (int place = 1; place <= placeCount; ++place) {
        // Free places leave no entry, so a result's index is not its place: with places 1 and 3
        // taken, the second entry has place 3.
        if (!placeTaken(table, place))
            continue;
        TableCheck check;
        check.place = place;
        check.name = table.hiNames[static_cast<std::size_t>(place)];
        check.score = table.hiScores[static_cast<std::size_t>(place)];
        if (const std::optional<QString> file = session.recordings().recordingOf(check.score, check.name)) {
            const ScriptFile script = readScriptFile(*file);
            // As the headless driver verifies: the score shown last, up to a line that cannot be played.
            Rehearsal game;
            game.play(script.lines);
            check.reached = labelValue(game.snapshot().scoreText);
            check.verdict = *check.reached == check.score ? TableCheck::Verdict::verified : TableCheck::Verdict::differs;
        }
        checks.push_back(std::move(check));
    }
    return checks;
}

Reel findReplay(const Session& session, const QString& what)
{
    // The word is reserved: a file of that name in the current folder has to be given as ./best.
    if (what != QStringLiteral("best"))
        return readReel(what, true);
    const PrefsFile& table = session.preferencesFile();
    if (!placeTaken(table, 1))
        return noReel("the table holds no game yet, so there is no best game to show");
    const std::optional<QString> best = session.recordings().recordingOf(table.hiScores[1], table.hiNames[1]);
    if (!best)
        return noReel("the best game of the table has no recording");
    return readReel(*best, false);
}

Reel findInterruptedGame(const Session& session)
{
    // A recording whose game ended without its end line (the program was
    // killed while the table was up) is no game to go on with; nor is one that
    // cannot be read or played. Each is read under its lock, taken here and
    // kept for the resumed game, so that two copies never go on with one game.
    bool heldElsewhere = false;
    for (const QString& file : session.recordings().unendedGames()) {
        Recordings::Claim claim = session.recordings().claim(file);
        // Remembered across the loop but reported only when no other game qualifies: if the newest
        // is held by another copy and an older one is free, the older one is returned.
        heldElsewhere = heldElsewhere || claim.heldElsewhere;
        if (!claim.lock.valid() || claim.ended)
            continue;
        // Parses the text read with the claim instead of opening the file again, so the lines, the
        // length and the lock all belong to the same bytes.
        ScriptFile script = parseScript(claim.text, localPath(file));
        if (!script.problem.empty() || !Rehearsal().leavesGameRunning(script.lines))
            continue;
        Reel reel{file, std::move(script.lines), {}, 0};
        // Copies of the Reel share this one lock, which lasts until the last of them is gone.
        reel.lock = std::make_shared<Descriptor>(std::move(claim.lock));
        reel.wholeLength = static_cast<off_t>(claim.text.size());
        return reel;
    }
    if (heldElsewhere)
        return noReel("the game is already open");
    return noReel("no game was cut short, so there is none to resume");
}

std::optional<Reel> gameToOffer(const Session& session)
{
    // Asked first, so that no recording is claimed when the player wants no offer. A returned Reel
    // already holds its game's lock, even before the player has answered.
    if (!session.settings().offerInterruptedGame)
        return std::nullopt;
    Reel interrupted = findInterruptedGame(session);
    if (!interrupted.problem.empty())
        return std::nullopt;
    return interrupted;
}

namespace {

// The places of the table by the recordings linked to them.
std::map<QString, int> placesByFile(const Session& session)
{
    std::map<QString, int> places;
    const PrefsFile& table = session.preferencesFile();
    // Runs from the last place to the first so that the better place wins when two lead to one
    // file: with 7 and 3, 7 is stored and then overwritten by 3.
    for (int place = placeCount; place >= 1; --place)
        if (placeTaken(table, place))
            if (const std::optional<QString> file = session.recordings().recordingOf(table.hiScores[static_cast<std::size_t>(place)],
                                                                                      table.hiNames[static_cast<std::size_t>(place)]))
                places[*file] = place;
    return places;
}

} // namespace

std::vector<GameSummary> listGames(const Session& session, int newest)
{
    const std::map<QString, int> places = placesByFile(session);
    std::vector<GameSummary> games;
    int recent = 0;
    for (const QString& file : session.recordings().games()) {
        const auto place = places.find(file);
        // The count goes up only for recordings without a place, since the left side is tested
        // first. With newest at 100, the 101st of those is skipped, yet the loop goes on because a
        // table game may still follow.
        if (place == places.end() && recent++ >= newest)
            continue;
        GameSummary game;
        game.file = file;
        game.started = QDateTime::fromString(QFileInfo(file).fileName().left(19), QStringLiteral("yyyyMMdd-HHmmss-zzz"));
        // Relabels the parsed clock time as UTC without shifting it; a conversion would move it by
        // the local offset.
        game.started.setTimeZone(QTimeZone::utc());
        const ScriptFile script = readScriptFile(file);
        Rehearsal replayed;
        replayed.play(script.lines);
        game.score = labelValue(replayed.snapshot().scoreText);
        game.pieces = replayed.state().pieceStats[0];
        game.lengthMs = lastTime(script.lines);
        // Only a first line of exactly these two words counts; the emptiness test must come before
        // front().
        game.practice = !script.lines.empty() && script.lines.front().words == std::vector<std::string>{"#", "practice"};
        game.playing = Recordings::inPlay(file);
        if (place != places.end()) {
            game.place = place->second;
            game.verified = game.score == session.preferencesFile().hiScores[static_cast<std::size_t>(game.place)];
        }
        games.push_back(std::move(game));
    }
    return games;
}

// The path is matched as text against the table's recordings, looked up afresh on each call, so it
// should be spelled as listGames gives it.
std::string deleteGame(const Session& session, const QString& file)
{
    // A game of the table stays: it is what the table's score is checked against.
    if (placesByFile(session).contains(file))
        return "the game has a place in the table";
    return session.recordings().remove(file);
}

} // namespace gravitix
