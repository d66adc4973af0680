#pragma once

#include "prefs/prefsfile.h"
#include "script/script_lines.h"
#include "session/safefile.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gravitix {

// A script read from a file, every line in its place, or why it cannot be played.
struct ScriptFile {
    ScriptLines lines;
    std::string problem;
};
// Only a regular file is read, without blocking, and none larger than 64 MiB;
// within the games folder a link is not followed.
ScriptFile readScriptFile(const QString& path, bool followLinks = true);
// The lines of a script's text; `name` heads the message of a malformed line.
ScriptFile parseScript(std::string_view text, const std::string& name);
// The time of the last "at" line, in milliseconds since the game started.
std::int64_t lastTime(const ScriptLines& lines);

// How a recorded game ended; a recording without an end was cut short (a crash,
// a logout, a power cut) and can be resumed.
enum class GameEnd {
    over,      // the game's own end
    quit,      // the player quit the program
    abandoned, // the player started a new game over it
};

// The folder of recorded games: one file a game, named by its start time, each a
// script that gravitix-sim replays to the very game that was played.
class Recordings {
public:
    explicit Recordings(QString gamesDir) : folder(std::move(gamesDir)) {}

    const QString& gamesDir() const { return folder; }

    // The recordings without an end line, newest first, those a copy writes included.
    QStringList unendedGames() const;
    // Every recording of the folder, newest first.
    QStringList games() const;
    // Whether a running copy of the game holds the recording's lock: it plays
    // that game now, this copy included.
    static bool inPlay(const QString& file);
    // Deletes a recording of the folder (never another file, nor through a
    // link, nor a game a copy plays): an empty text, or why not. The
    // recording's lock is held while it goes, so that no copy takes it up meanwhile.
    std::string remove(const QString& file) const;

    // A recording taken to go on with: its lock is held from here on, so that no
    // other copy of the game goes on with it too, and its text is read under the
    // lock, up to its last whole line.
    struct Claim {
        Descriptor lock;
        std::string text;
        // Whether its last line says the game ended.
        bool ended = false;
        // Another copy holds the recording: it plays that game now.
        bool heldElsewhere = false;
        std::string problem;
    };
    Claim claim(const QString& file) const;

    // Whether a name is one the recorder gives: the start time in UTC,
    // YYYYMMDD-HHMMSS-mmm.gxs, with "-N" before the extension when two games
    // start in the same millisecond. Nothing else in the folder is ever pruned.
    static bool isRecordingName(const QString& name);

    // Ties a top-ten entry to the recording of its game, beside the high-score
    // table, whose own format stays as it is. When another copy holds the
    // folder too long, the link waits in a list of its own beside the table,
    // where recordingOf finds it and pruning keeps its game, until the next
    // prune or start of a copy makes it; it is never lost without a word.
    void linkEntry(const QString& file, std::int32_t score, const std::string& name) const;
    // Makes the links that are waiting, at a copy's start.
    void linkPending() const;
    // The recording of a table entry, when one is linked to it and still there.
    std::optional<QString> recordingOf(std::int32_t score, const std::string& name) const;

    // Keeps the newest `newest` recordings, by their names and by the time each
    // was last written, every one linked to an entry of the table, and
    // `justWritten`; the others go, and the links of entries no longer in the
    // table too. A clock that ran ahead, or names given by another time zone,
    // may name old games in the future: the times they were written, and the
    // game just played, keep the newest games anyway. Under the folder's lock,
    // against the table as `currentTable` reads it then, so that copies ending
    // games at once never drop each other's links.
    void prune(const std::function<PrefsFile()>& currentTable, int newest = 100, const QString& justWritten = {}) const;
    void prune(const PrefsFile& table, int newest = 100, const QString& justWritten = {}) const;

private:
    QString linksPath() const;
    QString pendingPath() const;

    QString folder;
};

// Writes the game being played, event by event, into its recording. The file
// always ends at a whole line, so that however the program ends it replays
// without error. Recording never stops a game and never shows a message: when
// the folder cannot be written, the game plays on unrecorded and standard error
// says so once.
class GameRecorder {
public:
    explicit GameRecorder(const Recordings& recordings) : recordings(recordings) {}
    ~GameRecorder();
    GameRecorder(const GameRecorder&) = delete;
    GameRecorder& operator=(const GameRecorder&) = delete;

    // A new game: its file is made and headed by the preferences in effect and the seed it is dealt from.
    void startGame(const Preferences& prefs, std::uint32_t seed);
    // A game taken over from a replay: its file is made, marked "# practice"
    // and headed by the lines the replay played; its times go on from lastMs.
    void startPractice(const ScriptLines& played, std::int64_t lastMs);
    // Resumed play goes on in the file of the game that was cut short, its times
    // going on from the last one recorded. A claimed recording is written through
    // the claim's descriptor, keeping its lock, and cut back to its last whole line.
    void continueGame(const QString& file, std::int64_t lastMs);
    void continueGame(const QString& file, std::int64_t lastMs, Descriptor claimed, off_t wholeLength);
    // An event reaching the engine, timed now.
    void record(const ScriptLine& event);
    // What is recorded so far reaches the file, the run of ticks going on included.
    void flush();
    // The game ended: the recording says how, and is closed.
    void endGame(GameEnd end);

    bool recording() const { return fd >= 0; }
    // The recording being written, or the last one written.
    const QString& file() const { return path; }

private:
    bool open(const QString& file, bool create);
    // A new file named by the time now, the game before it ended as abandoned.
    bool create();
    // Writes at the end of what is kept; only kept bytes move the end on.
    bool write(const std::string& bytes, bool keep);
    void giveUp(const char* what);

    const Recordings& recordings;
    QString path;
    int fd = -1;
    // Where the lines written for good end; an open run of ticks may follow.
    off_t end = 0;
    ScriptWriter writer;
    QElapsedTimer clock;
    std::int64_t startMs = 0;
    // Told once a run, not once a game.
    static inline bool told = false;
};

} // namespace gravitix
