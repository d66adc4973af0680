/*
 * Drives bombs, weights and water bags through the engine and checks both the container they leave
 * and the exact order of the hook calls. A test sets rows as text, places a special so that the
 * next tick lands it, and ticks through its phases. The second argument of place picks the kind: 1
 * a bomb, 2 a weight, 3 water. The call log is compared whole, so an extra, missing or reordered
 * call fails; it is cleared where only the next tick matters. dealMono comes before the tick that
 * brings the next piece, so that its calls are known.
 */
#include "engine/engine.h"
#include "tests/support/game.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gravitix {
namespace {

using testing::Game;
using testing::occupiedIn;
using testing::rowText;
using testing::setRow;
using testing::setRows;

// Spells a call as the hooks log it. The comparison is by text, so spacing and order of the
// numbers matter.
std::string paint(int column, int row, int code = 1)
{
    return "paint " + std::to_string(column) + ' ' + std::to_string(row) + ' ' + std::to_string(code);
}
std::string clear(int column, int row) { return "clear " + std::to_string(column) + ' ' + std::to_string(row); }

// The calls that close a special's last tick once dealMono has fixed the next piece, which appears
// as one cell at (5,1).
const std::vector<std::string> nextMono = {"score", "timer 680", "stats 1", "preview", "paint 5 1 1"};

void append(std::vector<std::string>& to, const std::vector<std::string>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// Recounts each row from the hidden row 0 to the bottom and compares it with the kept count, which
// every wipe, pour and removal has to update.
void expectCountsTrue(const Container& c)
{
    for (int row = 0; row <= c.containerHeight; ++row)
        EXPECT_EQ(c.fillOf(row), occupiedIn(c, row)) << "row " << row;
}

// Medium container, slow start: lands on row 12, steps 40 ms and then every 136 ms
// through rows 12 to 20, then the last step.
TEST(Specials, WeightSinksRowByRowToTheBottom)
{
    Game g(1, 40);
    // The square at (5,13) stops the weight at (5,12), so the first tick lands it. It is also the
    // only square in the weight's way, which gives the score of -5 below.
    setRow(g.container(), 13, "....1.....");
    g.place(1, 2, 0, 11); // (5,12)
    g.setInterval(680);
    g.engine.tick();
    EXPECT_EQ(g.hooks.calls, std::vector<std::string>{"timer 40"});
    EXPECT_EQ(g.state().animPhase, AnimPhase::weightSinking);

    g.probe.setPaused(1); // The weight sinks on while the game is paused.
    for (int row = 12; row <= 20; ++row) {
        SCOPED_TRACE(::testing::Message() << "step at row " << row);
        g.hooks.clearLog();
        g.engine.tick();
        std::vector<std::string> want;
        // The first step has no earlier position to wipe; each later one clears the cell the
        // weight has just left.
        if (row > 12)
            want.push_back(clear(5, row - 1));
        append(want, {clear(5, row), paint(5, row), "timer 136"});
        if (row == 20)
            want.push_back(paint(5, 20)); // The ghost on the bottom row.
        EXPECT_EQ(g.hooks.calls, want);
        EXPECT_EQ(g.state().animPhase, row == 20 ? AnimPhase::weightAtBottom : AnimPhase::weightSinking);
    }
    EXPECT_EQ(g.piece().special, 5);
    // One square crushed costs five points.
    EXPECT_EQ(g.state().score, -5);

    g.hooks.clearLog();
    g.dealMono();
    g.engine.tick();
    // The last tick wipes the ghost and restores the interval before the emptied row is removed.
    // Nothing lies above row 13, so its redraw from there up to row 1 consists of clears alone.
    std::vector<std::string> want = {"cue 2", clear(5, 20), "timer 680"};
    for (int row = 13; row >= 1; --row) // Row 13, which the weight emptied, is removed without a pause.
        for (int column = 1; column <= 10; ++column)
            want.push_back(clear(column, row));
    append(want, nextMono);
    EXPECT_EQ(g.hooks.calls, want);
    EXPECT_EQ(g.state().animPhase, AnimPhase::fall);
    expectCountsTrue(g.container());
}

TEST(Specials, WeightOnTheBottomRowTakesOneStep)
{
    Game g(1, 40);
    // The weight already lies on the lowest row: the first tick lands it and the second is its
    // whole descent.
    g.place(1, 2, 0, 19); // (5,20)
    g.setInterval(680);
    g.engine.tick();
    g.engine.tick();
    EXPECT_EQ(g.state().animPhase, AnimPhase::weightAtBottom);
    g.hooks.clearLog();
    g.dealMono();
    g.engine.tick();
    // No row is redrawn although row 20 is empty, because the weight wiped no square there.
    std::vector<std::string> want = {"cue 2", clear(5, 20), "timer 680"};
    append(want, nextMono);
    EXPECT_EQ(g.hooks.calls, want);
    EXPECT_EQ(g.state().score, 0);
}

TEST(Specials, WeightWipesItsColumnsAndRemovesTheRowsItEmptied)
{
    Game g(1, 40);
    Container& c = g.container();
    // The weight covers columns 4 to 6. It takes one square from row 16, two from row 17, three
    // from row 19 and the water in row 20: seven at five points each make -35. Only the squares in
    // columns 8 and 1 survive.
    setRows(c, 16, {"....1.....", "...1.1.1..", "..........", "1..111....", "....W....."});
    g.place(3, 2, 0, 14); // (4,15) (5,15) (6,15)
    g.engine.tick();
    int sinkingSteps = 0;
    while (g.state().animPhase == AnimPhase::weightSinking) {
        g.engine.tick();
        ++sinkingSteps;
    }
    EXPECT_EQ(sinkingSteps, 6); // Rows 15 to 20.
    EXPECT_EQ(g.state().score, -35); // Seven squares, water included.
    EXPECT_EQ(rowText(c, 17), ".......1..");
    EXPECT_EQ(rowText(c, 19), "1.........");
    g.dealMono();
    g.engine.tick();
    // Rows 16 and 20 went; what lay above each dropped.
    EXPECT_EQ(rowText(c, 18), ".......1..");
    // This is the former row 18. It was empty before the weight came, so it is not removed and
    // only drops by one with the others.
    EXPECT_EQ(rowText(c, 19), "..........");
    EXPECT_EQ(rowText(c, 20), "1.........");
    for (int row = 0; row <= 17; ++row)
        EXPECT_EQ(rowText(c, row), "..........") << "row " << row;
    expectCountsTrue(c);
}

// One pour: the rows set beforehand, the cell where the bag lands, the draw that picks the side
// (up to 0.5 left, above it right) and the cells filled. The order of the water cells counts,
// since it is compared with the order of the paint calls.
struct WaterCase {
    const char* name;
    std::vector<std::pair<int, const char*>> rows;
    Cell bag;
    float direction;
    std::vector<Cell> water;
};

TEST(Specials, WaterPoursByTheFlowRule)
{
    // The first water fills the bag's own cell and the second goes beside it, on the drawn side if
    // open, else on the other. The third tries below the second, the bag's other side, on beyond
    // the second, above the bag, then above the second. In "rises above the second cell" (6,20),
    // (3,20) and (5,19) are taken, so it ends at (4,19). In a pit the second water goes above the
    // bag and the third beside that, or higher still if both sides are taken.
    const WaterCase cases[] = {
        {"on the floor, left first", {}, {5, 20}, 0.25f, {{5, 20}, {4, 20}, {6, 20}}},
        {"on the floor, right first", {}, {5, 20}, 0.75f, {{5, 20}, {6, 20}, {4, 20}}},
        {"a draw of 0.5 goes left", {}, {5, 20}, 0.5f, {{5, 20}, {4, 20}, {6, 20}}},
        {"falls below the second cell", {{20, "....1....."}}, {5, 19}, 0.25f, {{5, 19}, {4, 19}, {4, 20}}},
        {"runs on beyond the second cell", {{20, ".....1...."}}, {5, 20}, 0.25f, {{5, 20}, {4, 20}, {3, 20}}},
        {"rises above the bag", {{20, "..1..1...."}}, {5, 20}, 0.25f, {{5, 20}, {4, 20}, {5, 19}}},
        {"rises above the second cell", {{19, "....1....."}, {20, "..1..1...."}}, {5, 20}, 0.25f,
         {{5, 20}, {4, 20}, {4, 19}}},
        {"other side, then on", {{20, "...1......"}}, {5, 20}, 0.25f, {{5, 20}, {6, 20}, {7, 20}}},
        {"other side, then up", {{20, "...1..1..."}}, {5, 20}, 0.25f, {{5, 20}, {6, 20}, {5, 19}}},
        {"other side, falls", {{19, "...1......"}, {20, "...11....."}}, {5, 19}, 0.25f,
         {{5, 19}, {6, 19}, {6, 20}}},
        {"pit, left first", {{20, "...1.1...."}}, {5, 20}, 0.25f, {{5, 20}, {5, 19}, {4, 19}}},
        {"pit, right first", {{20, "...1.1...."}}, {5, 20}, 0.75f, {{5, 20}, {5, 19}, {6, 19}}},
        {"deep pit", {{19, "...1.1...."}, {20, "...1.1...."}}, {5, 20}, 0.25f, {{5, 20}, {5, 19}, {5, 18}}},
        // The pours without a test that meet a square in the hidden row are skipped.
        {"pit in row 1 under a hidden square", {{0, ".......1.."}, {1, "......1.1."}, {2, ".......1.."}}, {8, 1},
         0.25f, {{8, 1}, {7, 0}}},
        {"pit in row 1, hidden row beside taken", {{0, "......1.1."}, {1, "......1.1."}, {2, ".......1.."}}, {8, 1},
         0.25f, {{8, 1}, {8, 0}}},
        {"row 1, both cells above taken", {{0, "......11.."}, {1, ".....1..1."}, {2, "......11.."}}, {8, 1},
         0.25f, {{8, 1}, {7, 1}}},
    };
    for (const WaterCase& w : cases) {
        SCOPED_TRACE(w.name);
        Game g(1, 40);
        Container& c = g.container();
        for (const auto& [row, text] : w.rows)
            setRow(c, row, text);
        // A one-cell piece starts at (5,1), so the offsets are the distance from there to the
        // bag's cell.
        g.place(1, 3, w.bag.column - 5, w.bag.row - 1);
        // A score other than zero shows that pouring neither adds points nor resets them.
        g.probe.setScore(7);
        g.random.add({w.direction});
        g.dealMono();
        g.engine.tick();
        std::vector<std::string> want = {"cue 3"};
        for (const Cell& cell : w.water)
            want.push_back(paint(cell.column, cell.row));
        append(want, nextMono);
        EXPECT_EQ(g.hooks.calls, want);
        for (const Cell& cell : w.water)
            EXPECT_EQ(c.cellAt(cell.column, cell.row), waterCode);
        expectCountsTrue(c);
        EXPECT_EQ(g.state().score, 7);
        // The whole pour takes a single draw; a second one for the third cell would break the
        // sequence of draws.
        EXPECT_EQ(g.random.remaining(), 0u);
    }
}

TEST(Specials, WaterCompletingARowFlashesPausesAndGoesSilently)
{
    Game g(0, 40); // W 8.
    Container& c = g.container();
    setRow(c, 18, "1111.111");
    g.place(1, 3, 0, 17); // (5,18)
    g.probe.setScore(100);
    g.setInterval(680);
    g.random.add({0.25f});
    g.engine.tick();
    // The first water completes row 18, which flashes and leaves the data at once. The other two
    // are painted at row 17, where the screen still shows them, but are already stored in row 18.
    // The timer drops to half of 680 for the pause.
    std::vector<std::string> want = {"cue 3", paint(5, 18)};
    for (int column = 1; column <= 8; ++column)
        want.push_back(paint(column, 18, -1));
    append(want, {paint(5, 17), paint(4, 17), "timer 340"});
    EXPECT_EQ(g.hooks.calls, want);
    EXPECT_EQ(g.state().animPhase, AnimPhase::rowRemovalPause);
    EXPECT_EQ(g.state().score, 100);
    EXPECT_EQ(rowText(c, 18), "...WW...");
    expectCountsTrue(c);

    g.hooks.clearLog();
    g.dealMono();
    g.engine.tick();
    // After the pause the screen catches up with the data: row 18 is painted cell by cell, empty
    // cells included, while the empty rows above it are cleared.
    want = {paint(1, 18, 0), paint(2, 18, 0), paint(3, 18, 0), paint(4, 18, 30),
            paint(5, 18, 30), paint(6, 18, 0), paint(7, 18, 0), paint(8, 18, 0)};
    for (int row = 17; row >= 1; --row)
        for (int column = 1; column <= 8; ++column)
            want.push_back(clear(column, row));
    want.push_back("timer 680");
    append(want, nextMono);
    EXPECT_EQ(g.hooks.calls, want);
    EXPECT_EQ(g.state().score, 100);
}

TEST(Specials, BombByTheWallSparesWallAndFloor)
{
    Game g(1, 40);
    Container& c = g.container();
    // The blast reaches one cell each way from (1,20), which leaves columns 1 and 2 of rows 19 and
    // 20 once wall and floor are spared. Three of those four cells hold squares, at ten points
    // each: -30.
    setRows(c, 19, {"11..1.....", ".1..1....."});
    g.place(1, 1, -4, 19); // (1,20)
    g.setInterval(680);
    g.engine.tick();
    const std::vector<std::string> blast = {clear(1, 19), paint(1, 19), clear(1, 20), paint(1, 20),
                                            clear(2, 19), paint(2, 19), clear(2, 20), paint(2, 20), "timer 340"};
    EXPECT_EQ(g.hooks.calls, blast);
    EXPECT_EQ(g.state().score, -30);
    EXPECT_EQ(g.state().animPhase, AnimPhase::bombBlast);
    EXPECT_EQ(g.piece().special, 4);
    for (int row = 0; row <= 21; ++row)
        EXPECT_EQ(c.cellAt(0, row), 99) << "row " << row;
    for (int column = 0; column <= 11; ++column)
        EXPECT_EQ(c.cellAt(column, 21), 99) << "column " << column;
    EXPECT_EQ(rowText(c, 19), "....1.....");
    EXPECT_EQ(rowText(c, 20), "....1.....");
    expectCountsTrue(c);

    // The blast runs its course while the game is paused.
    g.probe.setPaused(1);
    g.hooks.clearLog();
    g.dealMono();
    g.engine.tick();
    std::vector<std::string> want = {"cue 5", clear(1, 19), clear(1, 20), clear(2, 19), clear(2, 20), "timer 680"};
    append(want, nextMono);
    EXPECT_EQ(g.hooks.calls, want);
    EXPECT_EQ(g.state().animPhase, AnimPhase::fall);
}

TEST(Specials, BombEmptyingARowRemovesItWithoutPointsOrPause)
{
    Game g(1, 40);
    Container& c = g.container();
    // The blast covers columns 4 to 6 of rows 19 and 20. It takes both squares of row 20 and
    // empties it, but misses the one at (3,19), which then drops to (3,20).
    setRows(c, 19, {"..1.......", "...1.1...."});
    g.place(1, 1, 0, 19); // (5,20)
    g.setInterval(680);
    g.engine.tick();
    EXPECT_EQ(g.state().score, -20);
    EXPECT_EQ(g.hooks.callsStartingWith("paint").size(), 6u);

    g.hooks.clearLog();
    g.dealMono();
    g.engine.tick();
    std::vector<std::string> want = {"cue 5"};
    for (const Cell& cell : {Cell{4, 19}, Cell{4, 20}, Cell{5, 19}, Cell{5, 20}, Cell{6, 19}, Cell{6, 20}})
        want.push_back(clear(cell.column, cell.row));
    want.push_back("timer 680");
    for (int column = 1; column <= 10; ++column)
        want.push_back(paint(column, 20, column == 3 ? 1 : 0));
    for (int row = 19; row >= 1; --row)
        for (int column = 1; column <= 10; ++column)
            want.push_back(clear(column, row));
    append(want, nextMono);
    EXPECT_EQ(g.hooks.calls, want);
    EXPECT_EQ(rowText(c, 20), "..1.......");
    EXPECT_EQ(g.state().animPhase, AnimPhase::fall);
    expectCountsTrue(c);
}

TEST(Specials, BombInRowOneReachesTheHiddenRow)
{
    Game g(1, 40);
    Container& c = g.container();
    // The blast spans rows 0 to 2 and takes (4,0), (6,0) and (5,2), hence -30. Row 0 is queued
    // because it lost its last squares; row 1 was empty all along and is not. Removing row 0 moves
    // nothing below it.
    setRows(c, 0, {"...1.1....", "..........", "....1...1."});
    g.place(1, 1); // (5,1)
    g.engine.tick();
    EXPECT_EQ(g.state().score, -30);
    EXPECT_EQ(rowText(c, 0), "..........");
    EXPECT_EQ(rowText(c, 2), "........1.");
    EXPECT_EQ(g.state().rowsToRemove.count, 1);
    EXPECT_EQ(g.state().rowsToRemove.rows[1], 0);
    g.dealMono();
    g.engine.tick();
    EXPECT_EQ(rowText(c, 2), "........1.");
    expectCountsTrue(c);
}

TEST(Specials, SquaresAndWaterCountAlikeUnderABomb)
{
    Game g(1, 40);
    // Three waters and one square lie in reach, and each costs ten points. The square in column 9
    // is out of reach.
    setRows(g.container(), 19, {"...W.W....", "...1.W..1."});
    g.place(1, 1, 0, 19); // (5,20)
    g.engine.tick();
    EXPECT_EQ(g.state().score, -40);
    EXPECT_EQ(rowText(g.container(), 20), "........1.");
    expectCountsTrue(g.container());
}

} // namespace
} // namespace gravitix
