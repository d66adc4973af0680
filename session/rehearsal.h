#pragma once

#include "engine/engine.h"
#include "screen/screen.h"
#include "script/script_lines.h"
#include "script/script_player.h"

#include <vector>

namespace gravitix {

// A game played without a window, from a script, as the headless driver plays
// it: to see where a recording's game stands, or to keep moments of a replay.
class Rehearsal final : public Screen, private ScriptShell {
public:
    Rehearsal() : Screen(engine) { engine.startUp(std::nullopt); }

    // Plays the lines up to the end, or up to a line that cannot be played;
    // true when all of them played.
    bool play(const ScriptLines& lines);
    // Whether the recording plays to its end with its game still running.
    bool leavesGameRunning(const ScriptLines& lines) { return play(lines) && engine.state().gameRunning != 0; }

    const GameState& state() const { return engine.state(); }

    ScriptDraws draws;
    Engine engine{*this, draws};
    ScriptPlayer player{engine, *this};

private:
    void playCue(std::int16_t) override {}
    void recordHighScore() override {}
    bool timer1Enabled() const override { return snapshot().timerEnabled; }
    bool pauseEnabled() const override { return snapshot().pauseEnabled; }
    void queueDraws(const std::vector<float>& numbers) override { draws.queue(numbers); }
    void seedDraws(std::uint32_t seed) override { draws.seed(seed); }
};

} // namespace gravitix
