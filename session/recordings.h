#pragma once

#include "prefs/prefsfile.h"
#include "script/script.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace gravitix {

// A script read from a file, every line in its place, or why it cannot be played.
struct ScriptFile {
    std::vector<ScriptLine> lines;
    std::string problem;
};
ScriptFile readScriptFile(const QString& path);
// The time of the last "at" line, in milliseconds since the game started.
std::int64_t lastTime(const std::vector<ScriptLine>& lines);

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

    // The recordings without an end line that no running copy of the game is
    // still writing, newest first: the games that may have been cut short.
    QStringList interruptedGames() const;

    // Ties a top-ten entry to the recording of its game, beside the high-score
    // table, whose own format stays as it is.
    void linkEntry(const QString& file, std::int32_t score, const std::string& name) const;
    // The recording of a table entry, when one is linked to it and still there.
    std::optional<QString> recordingOf(std::int32_t score, const std::string& name) const;

    // Keeps the newest `newest` recordings and every one linked to an entry of the
    // table; the others go, and the links of entries no longer in the table too.
    void prune(const PrefsFile& table, int newest = 100) const;

private:
    QString linksPath() const;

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
    // Resumed play goes on in the file of the game that was cut short, its times
    // going on from the last one recorded.
    void continueGame(const QString& file, std::int64_t lastMs);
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
