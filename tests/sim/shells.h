#pragma once

#include "engine/engine.h"
#include "engine/random.h"
#include "screen/screen.h"
#include "script/script_player.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace gravitix::testing {

// A main window without Qt: the screen, Timer1 and miPause as the screen shows
// them, and a script player on its engine. Draws decides where draws come from.
template <class Draws>
class ShellOf : public Screen, public ScriptShell {
public:
    ShellOf() : Screen(engine) { engine.startUp(std::nullopt); }

    void playCue(std::int16_t) override {}
    void recordHighScore() override {}
    bool timer1Enabled() const override { return snapshot().timerEnabled; }
    bool pauseEnabled() const override { return snapshot().pauseEnabled; }

    Draws draws;
    Engine engine{*this, draws};
    // After the engine, so that a modal window still up closes before it goes.
    ScriptPlayer player{engine, *this};
};

// The sim's part: rand and seed lines deal, a new game reseeds nothing.
class SimShell final : public ShellOf<ScriptDraws> {
public:
    void queueDraws(const std::vector<float>& queued) override { draws.queue(queued); }
    void seedDraws(std::uint32_t seed) override { draws.seed(seed); }
};

// The game's generator, counting its reseeds: one at every new game.
class CountedGameRandom : public Random {
public:
    float draw() override { return game.draw(); }
    void reseed() override
    {
        game.reseed();
        ++reseeds;
    }

    TimeSeededRandom game;
    int reseeds = 0;
};

// The window's part: the game's own generator, seeded from the time of day, or
// as a replay does, with a recorded seed forced on the next game.
class WindowShell final : public ShellOf<CountedGameRandom> {
public:
    void queueDraws(const std::vector<float>&) override { ADD_FAILURE() << "the window takes no rand lines"; }
    void seedDraws(std::uint32_t seed) override { draws.game.forceNextSeed(seed); }
};

} // namespace gravitix::testing
