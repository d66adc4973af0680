#pragma once

#include "engine/engine.h"
#include "script/script.h"

#include <cstdint>
#include <random>

namespace gravitix::testing {

// Plays at random, one event at a time, as a restless player would: keys of the
// key table, each piece steered towards a column of its own so that rows fill
// and go, stray keys, the menu's Pause and now and then its New, modal windows
// with a few ticks arriving while they are up, new preferences before every
// game, and mostly ticks. The engine's soak plays the events on an engine; the
// sim's tests write them as scripts.
class RandomPlayer {
public:
    explicit RandomPlayer(std::uint32_t seed) : rng(seed) {}

    // The next event for the game in this state (the state after the last event).
    ScriptLine next(const GameState& state);

private:
    std::mt19937 rng;
    std::int16_t steeredPiece = -1;
    int targetColumn = 1;
    // Ticks still to come while a modal window is up; -1 while none is.
    int heldTicks = -1;
    // Preferences have been chosen for the game about to start.
    bool prefsChosen = false;
};

} // namespace gravitix::testing
