#include "engine/engine.h"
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
using testing::SeededRandom;

// Keys of the key table, the three panel keys and Enter.
constexpr std::array tableKeys = {100, 52,  37, 74,  102, 54, 39,  76, 103, 55,  36,  85, 105, 57,
                                  33,  79,  98, 50,  40,  77, 96,  48, 45,  32,  101, 53, 12,  75,
                                  104, 56,  38, 73,  109, 189, 80, 107, 187, 186, 84, 83, 78,  13};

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
void checkInvariants(const Engine& e, std::int64_t event)
{
    const Container& c = e.container;
    const int w = c.containerWidth;
    const int h = c.containerHeight;
    SCOPED_TRACE(::testing::Message() << "event " << event << " animPhase " << e.animPhase);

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
    if (e.gameRunning == 0 || e.animPhase != 0)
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
    Preferences& p = e.currentPrefs;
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
    e.deriveThresholds();
}

TEST(Soak, QuarterMillionRandomEventsKeepTheContainerAndPieceSound)
{
    RecordingHooks hooks;
    hooks.recording = false;
    SeededRandom random(1234);
    Engine engine(hooks, random);
    hooks.engine = &engine;
    engine.currentPrefs = defaultPreferences();
    engine.deriveThresholds();

    std::mt19937 rng(987654);
    constexpr std::int64_t events = 250000;
    std::int16_t steeredPiece = -1;
    int targetColumn = 1;
    int games = 0, gameOvers = 0, rowRemovals = 0, pauses = 0;
    std::array<int, 7> phaseSeen{};
    std::array<int, 3> sizesPlayed{};
    for (std::int64_t event = 0; event < events; ++event) {
        const unsigned roll = rng() % 1000;
        if (engine.gameRunning == 0) {
            if (event > 0)
                ++gameOvers;
            choosePreferences(engine, rng);
            engine.onKeyDown(rng() % 2 ? 13 : 3);
            ++games;
            ++sizesPlayed[engine.container.sizeIndex];
        } else if (roll < 250) {
            engine.onKeyDown(tableKeys[rng() % tableKeys.size()]);
        } else if (roll < 420) {
            // Each piece is steered towards a column of its own, so that rows fill and go.
            if (engine.pieceStats[0] != steeredPiece) {
                steeredPiece = engine.pieceStats[0];
                targetColumn = rng() % 2 ? deepestColumn(engine.container, rng)
                                         : 1 + static_cast<int>(rng() % engine.container.containerWidth);
            }
            const int column = engine.piece.shown.cells[1].column;
            engine.onKeyDown(column > targetColumn ? 37 : column < targetColumn ? 39 : 32);
        } else if (roll < 460) {
            engine.onKeyDown(static_cast<int>(rng() % 256));
        } else if (roll < 480) {
            hooks.togglePause(); // The menu's Pause.
            ++pauses;
        } else if (roll < 481) {
            engine.newGame(); // The menu's New, in the middle of a game.
            ++games;
            ++sizesPlayed[engine.container.sizeIndex];
        } else {
            engine.tick();
        }
        if (engine.animPhase == 4)
            ++rowRemovals;
        ++phaseSeen[engine.animPhase];
        checkInvariants(engine, event);
        if (::testing::Test::HasFatalFailure())
            return;
    }
    RecordProperty("games", games);
    RecordProperty("gameOvers", gameOvers);
    RecordProperty("rowRemovalPauses", rowRemovals);
    for (int phase = 0; phase <= 4; ++phase)
        RecordProperty("animPhase" + std::to_string(phase), phaseSeen[phase]);
    // The run really reached the situations it is meant to check.
    EXPECT_GT(games, 50);
    EXPECT_GT(gameOvers, 20);
    EXPECT_GT(rowRemovals, 100);
    EXPECT_GT(pauses, 1000);
    for (int phase = 1; phase <= 4; ++phase)
        EXPECT_GT(phaseSeen[phase], 10) << "animPhase " << phase;
    for (int size = 0; size < 3; ++size)
        EXPECT_GT(sizesPlayed[size], 5) << "size " << size;
}

} // namespace
} // namespace gravitix
