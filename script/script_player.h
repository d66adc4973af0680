#pragma once

#include "engine/engine.h"
#include "engine/random.h"
#include "script/script.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace gravitix {

// Thrown by ScriptDraws when a draw is needed and none is queued.
struct DrawsExhausted {};

// The sim's draws: the numbers of rand lines in order, or after a seed line the
// built-in generator seeded with it. Whichever of the two came last deals; a new
// game reseeds neither, and numbers queued earlier stay queued.
class ScriptDraws : public Random {
public:
    float draw() override;
    void reseed() override {}

    void queue(const std::vector<float>& draws);
    void seed(std::uint32_t seed);
    std::size_t queuedCount() const { return queued.size(); }

private:
    std::deque<float> queued;
    SeededRandom generator;
    bool fromGenerator = false;
};

// What a script reaches besides the engine: what the main window shows of
// Timer1 and miPause, and where the draws of rand and seed lines go.
class ScriptShell {
public:
    virtual ~ScriptShell() = default;
    virtual bool timer1Enabled() const = 0;
    virtual bool pauseEnabled() const = 0;
    virtual void queueDraws(const std::vector<float>& draws) = 0;
    virtual void seedDraws(std::uint32_t seed) = 0;
};

// Plays script lines on an engine as the main window receives the events: a
// tick reaches the engine only while Timer1 is enabled, the menu's Pause only
// while miPause is, and hold and release open and close a modal window, which
// holds the game meanwhile.
class ScriptPlayer {
public:
    ScriptPlayer(Engine& engine, ScriptShell& shell) : engine(engine), shell(shell) {}

    // Why this line is malformed at this point of the script, or nothing: a line
    // that may not come while a modal window is up, a malformed line, a release
    // without hold, a time earlier than one before it. Blank lines never are.
    std::optional<std::string> refusal(const ScriptLine& line) const;
    // Plays a line that refusal() lets through; blank, dump and at lines change
    // nothing of the game.
    void play(const ScriptLine& line);

    bool modalUp() const { return held.has_value(); }
    // As before the first line: no modal window up, no time given yet.
    void reset();

    // Where the player stands, to stand there again over a restored engine.
    struct Position {
        std::optional<std::int16_t> heldPaused;
        std::optional<std::uint32_t> lastAt;
    };
    Position position() const;
    // Takes the position without touching the engine, whose state comes back with it.
    void moveTo(const Position& position);

    // Whether a tick can change anything now; once it cannot, neither can the
    // ticks after it until another line comes.
    bool tickMatters() const;

private:
    void tick();

    Engine& engine;
    ScriptShell& shell;
    std::optional<HeldGame> held;
    // The last time an "at" line gave: a script's times never go back.
    std::optional<std::uint32_t> lastAt;
};

} // namespace gravitix
