#include "screen/spoken.h"

#include "engine/engine.h"

#include <array>

namespace gravitix {

namespace {

// Kinds 1-29 by their shape as they enter; a mirrored twin is named after its
// letter, except where a letter of its own is common (S beside Z, J beside L).
constexpr std::array<const char*, kindCount + 1> kindNames = {
    "",
    "Mono", "Di", "Tri I", "Tri L",
    "Tetra I", "Tetra L", "Tetra J", "Tetra T", "Tetra Z", "Tetra S", "Tetra O",
    "Penta I", "Penta L", "Penta J", "Penta Y", "Penta mirrored Y", "Penta P", "Penta mirrored P",
    "Penta N", "Penta mirrored N", "Penta U", "Penta W", "Penta V", "Penta T", "Penta Z", "Penta S",
    "Penta F", "Penta mirrored F", "Penta X",
};

std::string count(int n, const char* one, const char* many) { return std::to_string(n) + ' ' + (n == 1 ? one : many); }

} // namespace

std::string kindName(PieceKind kind)
{
    if (kind < 1 || kind > kindCount)
        return {};
    return kindNames[static_cast<std::size_t>(kind)];
}

std::string pieceName(PieceKind kind, std::int16_t special)
{
    switch (special) {
    case special::bomb: return "Bomb";
    case special::weight: return "Weight";
    case special::waterBag: return "Water bag";
    default: return kindName(kind);
    }
}

GameMoment momentOf(const GameState& state)
{
    GameMoment moment;
    moment.dealt = state.pieceStats[0];
    moment.kind = state.piece.kind;
    // An acting special (4-6) is the block that fell (1-3).
    moment.special = state.piece.special > special::waterBag ? static_cast<std::int16_t>(state.piece.special - 3)
                                                               : state.piece.special;
    moment.rowsRemoved = state.rowsToRemove.count;
    moment.score = state.score;
    moment.speedDelay = state.speedDelay;
    moment.running = state.gameRunning != 0;
    moment.paused = state.paused != 0;
    return moment;
}

int speedLevel(std::int16_t speedDelay) { return 40 - speedDelay; }

std::string spokenChange(const GameMoment& before, const GameMoment& after, std::optional<int> place)
{
    std::string said;
    auto say = [&said](const std::string& sentence) {
        if (!said.empty())
            said += ' ';
        said += sentence + '.';
    };
    const bool started = after.running && (!before.running || after.dealt < before.dealt);
    if (started)
        say("New game, speed " + std::to_string(speedLevel(after.speedDelay)));
    // A landing that made room for the next piece, or ended the game.
    const bool landed = !started && (after.dealt != before.dealt || (before.running && !after.running));
    if (landed) {
        if (after.rowsRemoved > 0)
            say(count(after.rowsRemoved, "row", "rows") + " removed");
        if (after.score != before.score)
            say("Score " + std::to_string(after.score));
        if (after.speedDelay < before.speedDelay)
            say("Faster: speed " + std::to_string(speedLevel(after.speedDelay)));
    }
    if (before.running && !after.running) {
        say("Game over, score " + std::to_string(after.score));
        say(place ? "Place " + std::to_string(*place) + " in the table" : std::string("Not in the table"));
        return said;
    }
    if (after.running && after.dealt != before.dealt)
        // Numbered, so that two pieces of a kind in a row are still two pieces.
        say("Piece " + std::to_string(after.dealt) + ": " + fallingText(after));
    if (after.running && after.paused != before.paused)
        say(after.paused ? "Paused" : "Resumed");
    return said;
}

std::string fallingText(const GameMoment& moment)
{
    if (!moment.running)
        return "No game";
    return pieceName(moment.kind, moment.special) + " falling";
}

} // namespace gravitix
