#pragma once

#include "script/script_lines.h"
#include "session/recordings.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gravitix {

class Session;

// A recording to show or to go on with, read whole; or why there is none, with
// the program's exit status. A game to go on with comes with its recording's
// lock, taken before it was read, and the length of its whole lines.
struct Reel {
    Reel() = default;
    Reel(QString file, ScriptLines lines, std::string problem, int exitStatus)
        : file(std::move(file)), lines(std::move(lines)), problem(std::move(problem)), exitStatus(exitStatus)
    {
    }

    QString file;
    ScriptLines lines;
    std::string problem;
    int exitStatus = 0;
    std::shared_ptr<Descriptor> lock;
    off_t wholeLength = 0;
};
// `gravitix --replay WHAT`: a file, or "best", the best game of the table.
Reel findReplay(const Session& session, const QString& what);
// `gravitix --resume`: the newest game cut short that no running copy holds,
// skipping recordings that leave no game running (empty, ended, malformed).
// When the only such game is held by another copy, "the game is already open".
Reel findInterruptedGame(const Session& session);
// The game cut short to offer back when the program starts: the one to resume,
// when the player wants such a game offered and there is one.
std::optional<Reel> gameToOffer(const Session& session);

// A place of the high-score table, held against its game's recording.
struct TableCheck {
    int place = 0;
    std::string name;
    std::int32_t score = 0;
    enum class Verdict { verified, differs, noRecording } verdict = Verdict::noRecording;
    // The score the recording reaches, when it has one.
    std::optional<std::int32_t> reached;
};
// `gravitix --verify-table`: every taken place of the table, best first, with
// whether its recording, replayed, reaches its score.
std::vector<TableCheck> verifyTable(const Session& session);
// Whether a place of the table holds an entry (an erased place's name is blank).
bool placeTaken(const PrefsFile& table, int place);

// A recording of the games folder, as the games window lists it.
struct GameSummary {
    QString file;
    // When it started, in UTC, from its name.
    QDateTime started;
    // The score it reaches, its pieces dealt and its length as recorded.
    std::int32_t score = 0;
    int pieces = 0;
    std::int64_t lengthMs = 0;
    // Its place in the table, 0 when it has none, and whether it reaches the table's score.
    int place = 0;
    bool verified = false;
    bool practice = false;
    // A copy of the game plays it now (this one too): it holds its recording's lock.
    bool playing = false;
};
// The table's games and the last hundred recordings, newest first.
std::vector<GameSummary> listGames(const Session& session, int newest = 100);
// Deletes a recording that has no place in the table and that no copy of the
// game plays: an empty text, or why it was not deleted.
std::string deleteGame(const Session& session, const QString& file);

} // namespace gravitix
