#pragma once

#include "script/script_lines.h"
#include "script/script_player.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gravitix {

// A recorded game, or any script, played again on an engine at its recorded
// pace: an event waits for its time (its "at" line), a tick for Timer1's
// interval after the event before it. The pace can be changed, held and skipped
// ahead a piece at a time. A long stretch in which nothing can happen (a pause,
// a window open over the game, a wait before a key) passes in at most two
// seconds at ×1. The replay wakes the program only when an event is due.
class Replay : public QObject {
    Q_OBJECT

public:
    // What the replay needs of the game it plays on besides the player.
    struct Game {
        // Timer1's interval as the game set it.
        std::function<int()> tickInterval;
        // Whether time passes without play: the game paused, or a modal window up.
        std::function<bool()> quiet;
        // Back to the state before the first line.
        std::function<void()> reset;
        // The replay has played its last line, or stopped at a line it cannot play.
        std::function<void(const std::string& problem)> ended;
        // What the status shows of the replay has changed.
        std::function<void()> changed;
    };

    Replay(ScriptLines lines, ScriptPlayer& player, Game game);
    // Lines shared with whoever else holds them: a long recording is held once.
    Replay(std::shared_ptr<const ScriptLines> lines, ScriptPlayer& player, Game game);

    // From the first line, which is also how the replay starts.
    void restart();
    void togglePause();
    // From ×¼ to ×16, doubling and halving.
    void faster();
    void slower();

    // Where the replay stands in its lines, to stand there again.
    struct Position {
        std::size_t next = 0;
        std::uint32_t ticksPlayed = 0;
        double recordedNow = 0;
        double timedAt = -1;
        double quietFactor = 1;
        bool wasQuiet = false;
        // Events played so far, each tick of a run counted.
        long events = 0;
    };
    Position position() const { return {next, ticksPlayed, recordedNow, timedAt, quietFactor, wasQuiet, events}; }
    // Stands where `position` was taken, over a game set back as it was then,
    // and goes on from there at its pace.
    void moveTo(const Position& position);
    // Plays up to the next event at once, the times before it included; false
    // at the end or when the replay had to stop.
    bool playEvent();

    // The lines played up to where the replay stands: a run of ticks played
    // in part as the ticks played.
    ScriptLines played() const;
    // The recorded time of the last event played.
    double recordedTime() const { return recordedNow; }

    double speed() const { return pace; }
    bool paused() const { return held; }
    bool finished() const { return next >= lines->size(); }
    // Whether the wait going on is shown shorter than it was recorded.
    bool shortened() const { return waitShortened; }

private:
    void advance();
    // How long the next event waits after the one before it as recorded, and
    // as shown: a quiet stretch faster, no wait longer than two seconds.
    double recordedWait() const;
    double delay() const;
    double due() const { return lastEvent + delay(); }
    // Plays the next line; false when the replay had to stop.
    bool playNext();
    void stop(const std::string& problem);
    void schedule();
    // When a quiet stretch begins, how much faster it passes.
    void measureQuiet();

    std::shared_ptr<const ScriptLines> lines;
    ScriptPlayer& player;
    Game game;
    QTimer timer;
    QElapsedTimer wall;
    std::size_t next = 0;
    // Ticks of the current "ticks N" line already played.
    std::uint32_t ticksPlayed = 0;
    // Where the replay's clock stands, and when the last event was played on it.
    double clock = 0;
    double lastEvent = 0;
    // The recorded time of the last event, and the time an "at" line gave the next.
    double recordedNow = 0;
    double timedAt = -1;
    // How many times faster the quiet stretch going on passes.
    double quietFactor = 1;
    bool wasQuiet = false;
    bool waitShortened = false;
    double pace = 1;
    bool held = false;
    long events = 0;
};

} // namespace gravitix
