#include "engine/engine.h"
#include "engine/keycodes.h"
#include "tests/support/probe.h"
#include "tests/support/recording_hooks.h"
#include "tests/support/scripted_random.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

namespace {

using namespace gravitix;

// An engine in a game on the empty large container, no initial blocks, with hooks
// that record nothing, so that the figures are the engine's own.
struct Bench {
    gravitix::testing::RecordingHooks hooks;
    // Fixed seeds, so every run plays the same games.
    gravitix::testing::SeedPerGameRandom random{1};
    Engine engine{hooks, random};
    EngineProbe probe{engine};
    const GameState& state = engine.state();

    Bench()
    {
        hooks.recording = false;
        Preferences prefs = defaultPreferences();
        prefs[slot::containerSize] = 2;
        prefs[slot::initialBlocks] = 0;
        engine.startUp(prefs);
        engine.newGame();
    }

    // Puts an ordinary T back at the top.
    void placeT() { probe.place(8); }
};

// One tick that moves a T one row down the empty large container.
void fallStep(benchmark::State& state)
{
    Bench b;
    b.placeT();
    for (auto _ : state) {
        if (b.state.piece.shown.cells[1].row >= 20)
            b.placeT(); // Before it would land: a few stores, once every 19 ticks.
        b.engine.tick();
    }
    benchmark::DoNotOptimize(b.state.piece.shown.cells[1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fallStep);

// The drop key on a T at the top of the empty large container: 21 ticks, the lock,
// the score and the next piece dealt and placed. The two rows it filled are emptied
// again afterwards (storing zeros in 24 cells).
void hardDrop(benchmark::State& state)
{
    Bench b;
    Container& c = b.probe.container();
    for (auto _ : state) {
        b.placeT();
        b.engine.onKeyDown(vk::space);
        for (const int row : {21, 22}) {
            for (int column = 1; column <= 12; ++column)
                c.cellAt(column, row) = emptyCode;
            c.fillOf(row) = 0;
        }
    }
    benchmark::DoNotOptimize(b.state.score);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(hardDrop);

// Shift left then right: each builds the candidate, tests it and commits it.
void shiftLeftAndRight(benchmark::State& state)
{
    Bench b;
    b.placeT();
    for (auto _ : state) {
        b.probe.tryMove(Move::shiftLeft);
        b.probe.tryMove(Move::shiftRight);
    }
    benchmark::DoNotOptimize(b.state.piece.shown.cells[1]);
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(shiftLeftAndRight);

// Whole games with the default preferences on the large container: random keys
// of the key table and ticks until the game is over; items are events.
void wholeGame(benchmark::State& state)
{
    constexpr std::array keys = {vk::left, vk::right, vk::home,        vk::pageUp,   vk::down,
                                 vk::space, vk::numpad(5), vk::numpad(8), vk::subtract, vk::add};
    Bench b;
    Preferences prefs = b.state.currentPrefs;
    prefs[slot::initialBlocks] = 1;
    b.engine.applyPreferences(prefs);
    std::mt19937 rng(42);
    std::int64_t events = 0;
    std::int64_t games = 0;
    std::int64_t pieces = 0;
    for (auto _ : state) {
        b.engine.newGame();
        while (b.state.gameRunning != 0) {
            if (rng() % 2 == 0)
                b.engine.tick();
            else
                b.engine.onKeyDown(keys[rng() % keys.size()]);
            ++events;
        }
        ++games;
        pieces += b.state.pieceStats[0];
    }
    state.SetItemsProcessed(events);
    state.counters["events/game"] = static_cast<double>(events) / static_cast<double>(games);
    state.counters["pieces/game"] = static_cast<double>(pieces) / static_cast<double>(games);
}
BENCHMARK(wholeGame);

} // namespace

BENCHMARK_MAIN();
