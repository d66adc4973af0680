#pragma once

#include "engine/random.h"
#include "script/script_lines.h"
#include "script/script_player.h"
#include "session/catalogue.h"
#include "session/session.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gravitix {

class Engine;
class Replay;
class Screen;
struct ReplayMark;

// Where the game's draws come from: the game's own generator, reseeded from the
// time of day, or from the seed its recording starts with, at every new game;
// while a recording is played, the script's draws (its seed or rand lines), and
// after a resumed game's recording, its generator until the next new game.
class TapeDraws final : public Random {
public:
    float draw() override { return fromScript ? script.draw() : game.draw(); }
    void reseed() override;

    TimeSeededRandom game;
    ScriptDraws script;
    bool fromScript = false;
    // While a recording is played, its script alone deals: a new game in it
    // does not go back to the game's own generator.
    bool scriptOnly = false;
};

// The recorded game. Every event that reaches the engine comes through it: it
// is written to the game's recording, then played, so that the recording on
// disk holds the game up to the event being played. It decides when a game's
// file starts and ends, which source deals, and how a recording is shown again
// (at its pace, held, stepped, from its start) or gone on with. The window
// hands it what it receives and shows what the engine and the tape say.
class Tape : public QObject, private ScriptShell {
    Q_OBJECT

public:
    // The engine and the screen may still be under construction: the tape only
    // keeps them until startUp().
    Tape(Session& session, Engine& engine, Screen& screen);
    ~Tape() override;

    // What the engine deals from.
    Random& draws() { return deck; }

    // The program's start: the preferences the session read are in effect.
    void startUp();

    // An event for the game: a key, a tick of Timer1, the menu's New or Pause,
    // the preferences dialog's OK. Nothing reaches the game during a replay.
    void input(const ScriptLine& event);
    // A modal window opens or closes over the game; nested ones count once. It
    // holds the game, or the replay.
    void hold();
    void release();
    bool held() const { return holds > 0; }
    // The sound switch, by the menu or by S: the listener's, not the game's, so
    // it is never recorded and works during a replay too.
    void switchSound();
    // The player quits the program: a game that runs is not to be resumed.
    void quit();

    // The game of a recording that was cut short, played up to its end and
    // paused there; play goes on being recorded in the same file. An empty
    // text, or why it cannot be resumed.
    std::string resume(const Reel& reel);
    // Shows a recording, or any script, from its first line at its recorded
    // pace. Nothing is recorded or saved meanwhile.
    void startReplay(ScriptLines lines);
    bool replaying() const { return replay != nullptr; }

    // The player takes the replay over: from exactly where it stands the game
    // is the player's, recorded as a practice game that starts with the
    // replay's lines so far and never enters the table.
    void takeOver();

    // What a player does to a replay.
    enum class Control { holdOrGo, pieceBack, pieceOn, tenBack, tenOn, fromStart, toEnd, faster, slower };
    void steer(Control control);
    // Plays the replay's next event at once, whatever its pace; false at its
    // end. The recorded time of the last event played, in milliseconds.
    bool playReplayEvent();
    double replayTime() const;
    // Why the replay stopped before its end, or nothing.
    const std::string& replayProblem() const { return lastProblem; }

    // Shows the replay as it stood after `events` events (each tick of a run
    // counted), at once: from the nearest moment kept before it.
    void seekEvent(long events);
    // The events played so far, and in the whole recording.
    long eventsPlayed() const;
    long eventCount() const;
    // What the status label shows: the game's status, or during a replay where
    // it is and what it does, or "Practice" while a practice game runs.
    std::string status() const;
    // Whether cues would sound now: not while a replay jumps.
    bool cuesHeard() const { return !seeking; }

    // Whether the game that has just ended enters the table: only a player's
    // own game, and only with a score above the tenth place's.
    bool entersHighScores() const;
    // At a game's end: when it enters the table, asks the player's name and
    // enters the score under it (an empty name enters nothing); Entry::none
    // when the game does not enter the table.
    Session::Entry enterHighScore(const std::function<QString()>& askName);

    // Where the seed of each new game comes from: the time of day, unless a
    // test deals from seeds of its own.
    void dealFrom(std::function<std::uint32_t()> seeds) { newSeed = std::move(seeds); }

Q_SIGNALS:
    // The replay's status has changed.
    void replayChanged();
    // The replay stopped at a line it cannot play.
    void replayFailed(const QString& problem);

private:
    bool timer1Enabled() const override;
    bool pauseEnabled() const override;
    void queueDraws(const std::vector<float>& draws) override;
    void seedDraws(std::uint32_t seed) override;

    // The replay's engine and screen as before start-up, started as the
    // headless driver starts them.
    void rewind();
    // Keeps moments of the replay to jump to (its start, its end, and evenly
    // spaced ones between, a bounded number of them), and when each piece was dealt.
    void keepMoments(const std::shared_ptr<const ScriptLines>& lines);
    void showMoment(const ReplayMark& mark);
    // Shows the moment `step` pieces from the piece on show was dealt.
    void stepPieces(int step);
    void replayStopped(const std::string& problem);

    Session& session;
    Engine& engine;
    Screen& screen;
    TapeDraws deck;
    ScriptPlayer player;
    // Modal windows up at once; only the outermost holds the game.
    int holds = 0;
    bool heldReplay = false;
    std::unique_ptr<Replay> replay;
    std::vector<std::unique_ptr<ReplayMark>> marks;
    // The events played when each piece of the replay was dealt.
    std::vector<long> pieceEvents;
    bool replayEnded = false;
    bool seeking = false;
    bool practice = false;
    // Why the replay cannot be played past its last moment, if it cannot.
    std::string lastProblem;
    std::function<std::uint32_t()> newSeed = timeOfDaySeed;
};

} // namespace gravitix
