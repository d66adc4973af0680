#include "engine/catalogue.h"
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/random.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>

namespace {

using namespace gravitix;

// Hooks that only keep the timer interval, so that the figures are the engine's own.
class SilentHooks : public Hooks {
public:
    Engine* engine = nullptr;
    void paintCell(std::int16_t, std::int16_t, CellCode) override {}
    void clearCell(std::int16_t, std::int16_t) override {}
    void drawFrame() override {}
    void drawPreview() override {}
    void drawStatsCount(std::int16_t) override {}
    void updatePanels() override {}
    void playCue(std::int16_t) override {}
    void recordHighScore() override {}
    void showScore() override
    {
        if (engine->score < 0)
            engine->score = 0;
    }
    void togglePause() override
    {
        if (engine->gameRunning != 0)
            engine->paused = static_cast<std::int16_t>(1 - engine->paused);
    }
    void toggleSound() override {}
    void setTimer1Interval(int milliseconds) override { interval = milliseconds; }
    int timer1Interval() const override { return interval; }
    void setTimer1Enabled(bool) override {}
    void setPauseEnabled(bool) override {}
    void setPauseChecked(bool) override {}
    void setStatus(std::string_view) override {}

private:
    int interval = 0;
};

// Fixed seeds, so every run plays the same games.
class BenchRandom : public Random {
public:
    float draw() override { return uniformFloat(generator); }
    void reseed() override { generator.seed(++seed); }

private:
    std::uint32_t seed = 1;
    std::mt19937 generator{seed};
};

// An engine in a game on the empty large container, no initial blocks.
struct Bench {
    SilentHooks hooks;
    BenchRandom random;
    Engine engine{hooks, random};

    Bench()
    {
        hooks.engine = &engine;
        engine.currentPrefs = defaultPreferences();
        engine.currentPrefs[slot::containerSize] = 2;
        engine.currentPrefs[slot::initialBlocks] = 0;
        engine.deriveThresholds();
        engine.newGame();
    }

    // Puts an ordinary T back at the top.
    void placeT()
    {
        const SpawnPosition spawn = spawnPosition(8);
        ActivePiece& p = engine.piece;
        p.kind = 8;
        p.special = 0;
        p.cellCount = cellCount(8);
        p.shown.cells = spawn.cells;
        p.shown.pivot = spawn.pivot;
        p.shown.flipPoint = spawn.flipPoint;
    }
};

// One tick that moves a T one row down the empty large container.
void fallStep(benchmark::State& state)
{
    Bench b;
    b.placeT();
    for (auto _ : state) {
        if (b.engine.piece.shown.cells[1].row >= 20)
            b.placeT(); // Before it would land: a few stores, once every 19 ticks.
        b.engine.tick();
    }
    benchmark::DoNotOptimize(b.engine.piece.shown.cells[1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fallStep);

// The drop key on a T at the top of the empty large container: 21 ticks, the lock,
// the score and the next piece dealt and placed. The two rows it filled are emptied
// again afterwards (storing zeros in 24 cells).
void hardDrop(benchmark::State& state)
{
    Bench b;
    Container& c = b.engine.container;
    for (auto _ : state) {
        b.placeT();
        b.engine.onKeyDown(32);
        for (const int row : {21, 22}) {
            for (int column = 1; column <= 12; ++column)
                c.cellAt(column, row) = emptyCode;
            c.fillOf(row) = 0;
        }
    }
    benchmark::DoNotOptimize(b.engine.score);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(hardDrop);

// Shift left then right: each builds the candidate, tests it and commits it.
void shiftLeftAndRight(benchmark::State& state)
{
    Bench b;
    b.placeT();
    for (auto _ : state) {
        b.engine.tryMove(Move::shiftLeft);
        b.engine.tryMove(Move::shiftRight);
    }
    benchmark::DoNotOptimize(b.engine.piece.shown.cells[1]);
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(shiftLeftAndRight);

// Whole games with the default preferences on the large container: random keys
// of the key table and ticks until the game is over; items are events.
void wholeGame(benchmark::State& state)
{
    constexpr std::array keys = {37, 39, 36, 33, 40, 32, 101, 104, 109, 107};
    Bench b;
    b.engine.currentPrefs[slot::initialBlocks] = 1;
    std::mt19937 rng(42);
    std::int64_t events = 0;
    std::int64_t games = 0;
    std::int64_t pieces = 0;
    for (auto _ : state) {
        b.engine.newGame();
        while (b.engine.gameRunning != 0) {
            if (rng() % 2 == 0)
                b.engine.tick();
            else
                b.engine.onKeyDown(keys[rng() % keys.size()]);
            ++events;
        }
        ++games;
        pieces += b.engine.pieceStats[0];
    }
    state.SetItemsProcessed(events);
    state.counters["events/game"] = static_cast<double>(events) / static_cast<double>(games);
    state.counters["pieces/game"] = static_cast<double>(pieces) / static_cast<double>(games);
}
BENCHMARK(wholeGame);

} // namespace

BENCHMARK_MAIN();
