#include "tests/support/random_player.h"

#include "engine/keycodes.h"

#include <array>

namespace gravitix::testing {

namespace {

// Keys of the key table, the three panel keys and Enter.
constexpr std::array tableKeys = {
    vk::numpad(4), vk::digit(4), vk::left,   vk::letter('J'), vk::numpad(6), vk::digit(6), vk::right,
    vk::letter('L'), vk::numpad(7), vk::digit(7), vk::home, vk::letter('U'), vk::numpad(9), vk::digit(9),
    vk::pageUp, vk::letter('O'), vk::numpad(2), vk::digit(2), vk::down, vk::letter('M'), vk::numpad(0),
    vk::digit(0), vk::insert, vk::space, vk::numpad(5), vk::digit(5), vk::clear, vk::letter('K'),
    vk::numpad(8), vk::digit(8), vk::up, vk::letter('I'), vk::subtract, vk::minus, vk::letter('P'),
    vk::add, vk::equals, vk::semicolon, vk::letter('T'), vk::letter('S'), vk::letter('N'), vk::enter};

// The column whose top square lies lowest: where a small piece most likely completes a row.
int deepestColumn(const Container& c, std::mt19937& rng)
{
    int best = 1, bestDepth = -1;
    for (int column = 1; column <= c.containerWidth; ++column) {
        int depth = 0;
        while (depth <= c.containerHeight && c.cellAt(column, depth) == emptyCode)
            ++depth;
        if (depth > bestDepth || (depth == bestDepth && rng() % 2 == 0)) {
            best = column;
            bestDepth = depth;
        }
    }
    return best;
}

// Choices that change only between games, as the preferences dialog would make them.
Preferences choosePreferences(Preferences p, std::mt19937& rng)
{
    for (int s = slot::mono; s <= slot::specialsOften; ++s)
        p[s] = static_cast<std::int16_t>(rng() % 4 != 0); // Mostly on.
    if (rng() % 4 == 0) { // Small pieces only: many full rows.
        p[slot::mono] = p[slot::di] = 1;
        p[slot::tetra] = p[slot::penta] = 0;
    }
    if (rng() % 3 == 0) { // Specials often, or none at all.
        p[slot::specialsOften] = 1;
    } else if (rng() % 3 == 0) {
        p[slot::bomb] = p[slot::weight] = p[slot::waterBag] = 0;
    }
    p[slot::flipsAllowed] = static_cast<std::int16_t>(rng() % 2);
    p[slot::containerSize] = static_cast<std::int16_t>(rng() % 3);
    p[slot::startSpeed] = static_cast<std::int16_t>(rng() % 3);
    p[slot::initialBlocks] = static_cast<std::int16_t>(rng() % 3);
    return p;
}

ScriptLine key(int code) { return scriptEvent(LineKind::key, static_cast<std::uint32_t>(code)); }

} // namespace

ScriptLine RandomPlayer::next(const GameState& state)
{
    // A modal window takes a few ticks, then closes, whatever happened to the game meanwhile.
    if (heldTicks > 0) {
        --heldTicks;
        return scriptEvent(LineKind::tick);
    }
    if (heldTicks == 0) {
        heldTicks = -1;
        return scriptEvent(LineKind::release);
    }
    if (state.gameRunning == 0) {
        prefsChosen = !prefsChosen;
        if (prefsChosen)
            return prefsEvent(choosePreferences(state.currentPrefs, rng));
        return key(rng() % 2 ? vk::enter : vk::cancel);
    }

    const unsigned roll = rng() % 1000;
    if (roll < 250)
        return key(tableKeys[rng() % tableKeys.size()]);
    if (roll < 420) {
        // Each piece is steered towards a column of its own, so that rows fill and go.
        if (state.pieceStats[0] != steeredPiece) {
            steeredPiece = state.pieceStats[0];
            targetColumn = rng() % 2 ? deepestColumn(state.container, rng)
                                     : 1 + static_cast<int>(rng() % state.container.containerWidth);
        }
        const int column = state.piece.shown.cells[1].column;
        return key(column > targetColumn ? vk::left : column < targetColumn ? vk::right : vk::space);
    }
    if (roll < 460)
        return key(static_cast<int>(rng() % 256));
    if (roll < 480)
        return scriptEvent(LineKind::pause);
    if (roll < 485) {
        heldTicks = 3;
        return scriptEvent(LineKind::hold);
    }
    if (roll < 486)
        return scriptEvent(LineKind::newGame); // The menu's New, in the middle of a game.
    return scriptEvent(LineKind::tick);
}

} // namespace gravitix::testing
