#include "engine/engine.h"
#include "engine/keycodes.h"
#include "tests/support/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

namespace gravitix {
namespace {

using testing::RecordingHooks;
using testing::SeedPerGameRandom;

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

// What must hold after every event, whatever the game is doing.
void checkInvariants(const GameState& e, std::int64_t event)
{
    const Container& c = e.container;
    const int w = c.containerWidth;
    const int h = c.containerHeight;
    SCOPED_TRACE(::testing::Message() << "event " << event << " animPhase " << static_cast<int>(e.animPhase));

    std::array<bool, Container::storageRows> seen{};
    for (int row = 0; row <= h + 1; ++row) {
        const int s = c.rowMap[row];
        ASSERT_TRUE(s >= 0 && s <= h + 1 && !seen[s]) << "rowMap[" << row << "] = " << s;
        seen[s] = true;
    }
    ASSERT_EQ(c.rowMap[h + 1], h + 1);

    for (int s = 0; s <= h; ++s) {
        ASSERT_EQ(c.cells[s][0], wallCode) << "storage row " << s;
        ASSERT_EQ(c.cells[s][w + 1], wallCode) << "storage row " << s;
    }
    for (int column = 0; column <= w + 1; ++column)
        ASSERT_EQ(c.cells[h + 1][column], wallCode) << "floor column " << column;

    // Between events every row is already out of the data when it waits for removal,
    // so every count, queued rows included, matches its cells.
    for (int row = 0; row <= h; ++row) {
        int occupied = 0;
        for (int column = 1; column <= w; ++column) {
            const CellCode code = c.cellAt(column, row);
            ASSERT_TRUE(code >= 0 && code <= waterCode) << "cell (" << column << ',' << row << ") = " << code;
            if (code != emptyCode)
                ++occupied;
        }
        ASSERT_EQ(c.fillOf(row), occupied) << "row " << row;
        ASSERT_LT(occupied, w) << "a full row stayed, row " << row;
    }

    ASSERT_EQ(e.hardDropping, 0);
    ASSERT_TRUE(e.paused == 0 || e.paused == 1) << "paused " << e.paused;
    if (e.gameRunning == 0 || e.animPhase != AnimPhase::fall)
        return;
    const ActivePiece& p = e.piece;
    ASSERT_EQ(p.special >= 0 && p.special <= 3, true) << "special " << p.special;
    int minC = 99, maxC = -99, minR = 99, maxR = -99;
    for (int i = 1; i <= p.cellCount; ++i) {
        const Cell cell = p.shown.cells[i];
        ASSERT_TRUE(cell.column >= 0 && cell.column <= w && cell.row >= -2 && cell.row <= h)
            << "cell " << i << " at (" << cell.column << ',' << cell.row << ')';
        if (cell.row >= 0) {
            ASSERT_EQ(c.cellAt(cell.column, cell.row), emptyCode)
                << "cell " << i << " at (" << cell.column << ',' << cell.row << ')';
        }
        minC = std::min<int>(minC, cell.column);
        maxC = std::max<int>(maxC, cell.column);
        minR = std::min<int>(minR, cell.row);
        maxR = std::max<int>(maxR, cell.row);
    }
    ASSERT_EQ(p.shown.flipPoint.x2, minC + maxC);
    ASSERT_EQ(p.shown.flipPoint.y2, minR + maxR);

    int counted = 0;
    for (int i = 1; i <= 32; ++i)
        counted += e.pieceStats[i];
    ASSERT_EQ(e.pieceStats[0], counted);
}

// Choices that change only between games, as the preferences dialog would.
void choosePreferences(Engine& e, std::mt19937& rng)
{
    Preferences p = e.state().currentPrefs;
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
    e.applyPreferences(p);
}

std::vector<Cell> shownCells(const GameState& e)
{
    const ActivePiece& p = e.piece;
    return {p.shown.cells.begin() + 1, p.shown.cells.begin() + 1 + p.cellCount};
}

TEST(Soak, QuarterMillionRandomEventsKeepTheContainerAndPieceSound)
{
    RecordingHooks hooks;
    hooks.recording = false;
    SeedPerGameRandom random(1234);
    Engine engine(hooks, random);
    engine.startUp(std::nullopt);
    const GameState& state = engine.state();

    std::mt19937 rng(987654);
    constexpr std::int64_t events = 250000;
    std::int16_t steeredPiece = -1;
    int targetColumn = 1;
    int games = 0, gameOvers = 0, rowRemovals = 0, pauses = 0, pausedTicks = 0, holds = 0;
    std::array<int, 5> phaseSeen{};
    std::array<int, 3> sizesPlayed{};
    for (std::int64_t event = 0; event < events; ++event) {
        const unsigned roll = rng() % 1000;
        const AnimPhase phaseBefore = state.animPhase;
        if (state.gameRunning == 0) {
            if (event > 0)
                ++gameOvers;
            choosePreferences(engine, rng);
            engine.onKeyDown(rng() % 2 ? vk::enter : vk::cancel);
            ++games;
            ++sizesPlayed[state.container.sizeIndex];
        } else if (roll < 250) {
            engine.onKeyDown(tableKeys[rng() % tableKeys.size()]);
        } else if (roll < 420) {
            // Each piece is steered towards a column of its own, so that rows fill and go.
            if (state.pieceStats[0] != steeredPiece) {
                steeredPiece = state.pieceStats[0];
                targetColumn = rng() % 2 ? deepestColumn(state.container, rng)
                                         : 1 + static_cast<int>(rng() % state.container.containerWidth);
            }
            const int column = state.piece.shown.cells[1].column;
            engine.onKeyDown(column > targetColumn ? vk::left : column < targetColumn ? vk::right : vk::space);
        } else if (roll < 460) {
            engine.onKeyDown(static_cast<int>(rng() % 256));
        } else if (roll < 480) {
            // The menu's Pause: it must take effect while a game runs.
            const std::int16_t before = state.paused;
            engine.togglePause();
            ASSERT_EQ(state.paused, 1 - before) << "event " << event;
            ++pauses;
        } else if (roll < 485) {
            // A question from the menu, with timer ticks arriving while it is up: the
            // piece stands still, and the game comes back exactly as paused as it was.
            const std::int16_t before = state.paused;
            {
                HeldGame held(engine);
                for (int i = 0; i < 3; ++i) {
                    const std::vector<Cell> cells = shownCells(state);
                    const bool falling = state.animPhase == AnimPhase::fall;
                    engine.tick();
                    if (falling && state.gameRunning != 0) {
                        ASSERT_EQ(shownCells(state), cells) << "event " << event;
                    }
                }
            }
            ASSERT_EQ(state.paused, before) << "event " << event;
            ++holds;
        } else if (roll < 486) {
            engine.newGame(); // The menu's New, in the middle of a game.
            ++games;
            ++sizesPlayed[state.container.sizeIndex];
        } else {
            // A tick while the player has paused moves nothing.
            const std::vector<Cell> cells = shownCells(state);
            const bool stillPaused = state.paused == 1 && state.animPhase == AnimPhase::fall;
            engine.tick();
            if (stillPaused) {
                ASSERT_EQ(shownCells(state), cells) << "event " << event;
                ++pausedTicks;
            }
        }
        if (state.animPhase == AnimPhase::rowRemovalPause && phaseBefore != AnimPhase::rowRemovalPause)
            ++rowRemovals;
        ++phaseSeen[static_cast<std::size_t>(state.animPhase)];
        checkInvariants(state, event);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    RecordProperty("games", games);
    RecordProperty("gameOvers", gameOvers);
    RecordProperty("rowRemovalPauses", rowRemovals);
    for (int phase = 0; phase <= 4; ++phase)
        RecordProperty("animPhase" + std::to_string(phase), phaseSeen[static_cast<std::size_t>(phase)]);
    // The run really reached the situations it is meant to check.
    EXPECT_GT(games, 50);
    EXPECT_GT(gameOvers, 20);
    EXPECT_GT(rowRemovals, 100);
    EXPECT_GT(pauses, 1000);
    EXPECT_GT(pausedTicks, 1000);
    EXPECT_GT(holds, 500);
    for (std::size_t phase = 1; phase <= 4; ++phase)
        EXPECT_GT(phaseSeen[phase], 10) << "animPhase " << phase;
    for (std::size_t size = 0; size < 3; ++size)
        EXPECT_GT(sizesPlayed[size], 5) << "size " << size;
}

} // namespace
} // namespace gravitix
