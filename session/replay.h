#pragma once

#include "tools/sim/script.h"
#include "tools/sim/script_player.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace gravitix {

// A recorded game, or any script, played again on the window's engine at its
// recorded pace: an event waits for its time (its "at" line), a tick for
// Timer1's interval after the event before it. The pace can be changed, held and
// skipped ahead a piece at a time.
class Replay : public QObject {
    Q_OBJECT

public:
    // What the replay needs of the window besides the player.
    struct Window {
        // Timer1's interval as the game set it.
        std::function<int()> tickInterval;
        // The pieces dealt so far in the game being replayed.
        std::function<int()> piecesDealt;
        // Back to the state before the first line.
        std::function<void()> reset;
        // The replay has played its last line, or stopped at a line it cannot play.
        std::function<void(const std::string& problem)> ended;
    };

    Replay(std::vector<ScriptLine> lines, ScriptPlayer& player, Window window);

    void start();
    void togglePause();
    // Plays on, at once, until the next piece is dealt.
    void stepPiece();
    // From ×¼ to ×16, doubling and halving.
    void faster();
    void slower();
    // From the first line again.
    void restart();

    double speed() const { return pace; }
    bool paused() const { return held; }
    bool finished() const { return next >= lines.size(); }

private:
    void advance();
    // The time the next event is due, in the replay's own milliseconds.
    double due() const;
    // Plays the next event; false when the replay had to stop.
    bool playNext();
    void stop(const std::string& problem);

    std::vector<ScriptLine> lines;
    ScriptPlayer& player;
    Window window;
    QTimer timer;
    QElapsedTimer wall;
    std::size_t next = 0;
    // Ticks of the current "ticks N" line already played.
    std::uint32_t ticksPlayed = 0;
    // Where the replay's clock stands, and when the last event was played.
    double clock = 0;
    double lastEvent = 0;
    // The time an "at" line gave the next event.
    double timedAt = -1;
    double pace = 1;
    bool held = false;
};

} // namespace gravitix
