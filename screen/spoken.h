#pragma once

#include "engine/catalogue.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gravitix {

struct GameState;

// A kind as the player hears it: its size class and its letter ("Tetra T").
std::string kindName(PieceKind kind);
// A piece as the player hears it: a special by its own name, else its kind's.
std::string pieceName(PieceKind kind, std::int16_t special);

// What a screen reader follows of the game, taken after each event: the events
// it speaks are the differences between two of these.
struct GameMoment {
    // Pieces dealt this game, the statistics' total.
    std::int16_t dealt = 0;
    PieceKind kind = 0;
    std::int16_t special = 0;
    // The rows the last landing removed.
    std::int16_t rowsRemoved = 0;
    std::int32_t score = 0;
    std::int16_t speedDelay = 40;
    bool running = false;
    bool paused = false;
    friend bool operator==(const GameMoment&, const GameMoment&) = default;
};
GameMoment momentOf(const GameState& state);

// The speed as the player counts it: 0 at the slowest delay, up by one a step.
int speedLevel(std::int16_t speedDelay);

// The sentence a screen reader speaks for the change from one moment to the
// next, empty when nothing worth saying happened. At game over, place is where
// the score enters the table, or nothing when it does not.
std::string spokenChange(const GameMoment& before, const GameMoment& after, std::optional<int> place = std::nullopt);

// The falling piece, for the board's description.
std::string fallingText(const GameMoment& moment);

} // namespace gravitix
