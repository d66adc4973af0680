/*
 * Tries shifts, zooms, turns and flips directly through the probe, without keys, and checks where
 * the piece ends up and what is redrawn. Positions worked out by hand fix the results for known
 * pieces, walls and obstacles, and a long random run then checks rules that must hold after any
 * move. A piece carries a pivot for turns and a flip point for mirroring, and both have to move
 * with its squares or the next move goes wrong. A refused move must leave all of these alone and
 * draw nothing.
 */
#include "engine/engine.h"
#include "tests/support/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace gravitix {
namespace {

using testing::Game;
using testing::half;

// Squares are compared in order, since each one keeps its index through a move. The points may lie
// between two squares and are therefore stored doubled: column 5.5 is held as 11.
struct WorkedCase {
    const char* name;
    Move move;
    std::vector<Cell> cells;
    HalfPoint pivot;
    HalfPoint flipPoint;
    std::vector<std::string> drawn;
};

// The T-shaped kind 8 as it enters: (4,1) (5,1) (6,1) (5,0), pivot (5,1), flip point (5,0.5).
TEST(Movement, TurnsAndFlipsOfTheEnteringT)
{
    // A clockwise turn takes the offset (dx,dy) from the pivot to (-dy,dx). With the pivot at
    // (5,1), square (4,1) has offset (-1,0), which becomes (0,-1), so it lands on (5,0). Of the
    // squares before and after, only (4,1) is left and only (5,2) is new, hence one clear and one
    // paint.
    const WorkedCase cases[] = {
        {"rotate CW", Move::rotateCW, {{5, 0}, {5, 1}, {5, 2}, {6, 1}}, half(5, 1), half(5.5, 1),
         {"clear 4 1", "paint 5 2 8"}},
        {"rotate CCW", Move::rotateCCW, {{5, 2}, {5, 1}, {5, 0}, {4, 1}}, half(5, 1), half(4.5, 1),
         {"paint 5 2 8", "clear 6 1"}},
        {"flip vertical", Move::flipVertical, {{4, 0}, {5, 0}, {6, 0}, {5, 1}}, half(5, 0), half(5, 0.5),
         {"paint 4 0 8", "clear 4 1", "paint 6 0 8", "clear 6 1"}},
        {"flip horizontal", Move::flipHorizontal, {{6, 1}, {5, 1}, {4, 1}, {5, 0}}, half(5, 1), half(5, 0.5), {}},
    };
    for (const WorkedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.place(8);
        g.probe.tryMove(c.move);
        EXPECT_EQ(g.shownCells(), c.cells);
        EXPECT_EQ(g.piece().shown.pivot, c.pivot);
        EXPECT_EQ(g.piece().shown.flipPoint, c.flipPoint);
        EXPECT_EQ(g.hooks.calls, c.drawn);
    }
}

// Like the worked case, but with several moves in a row and without the drawing; only the final
// position is compared.
struct SequenceCase {
    const char* name;
    PieceKind kind;
    std::vector<Move> moves;
    std::vector<Cell> cells;
    HalfPoint pivot;
    HalfPoint flipPoint;
};

// Mirroring carries the pivot with the piece, so later turns go about the right point.
TEST(Movement, MovesCarryThePivotAndFlipPointAlong)
{
    // The bar enters in columns 4 to 7 with its pivot in column 5. Mirrored about 5.5, the pivot
    // goes to column 6, and the turn that follows stands the bar in column 6. A pivot left behind
    // would put it in column 5.
    const SequenceCase cases[] = {
        {"bar of four flipped", 5, {Move::flipHorizontal}, {{7, 1}, {6, 1}, {5, 1}, {4, 1}}, half(6, 1),
         half(5.5, 1)},
        {"bar of four flipped, then turned", 5, {Move::flipHorizontal, Move::rotateCW},
         {{6, 2}, {6, 1}, {6, 0}, {6, -1}}, half(6, 1), half(6, 0.5)},
        {"bar of four shifted, then turned", 5, {Move::shiftRight, Move::rotateCCW},
         {{6, 2}, {6, 1}, {6, 0}, {6, -1}}, half(6, 1), half(6, 0.5)},
        {"L flipped both ways", 6, {Move::flipHorizontal, Move::flipVertical},
         {{6, 0}, {5, 0}, {4, 0}, {4, 1}}, half(5, 0), half(5, 0.5)},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.place(c.kind);
        for (const Move move : c.moves)
            g.probe.tryMove(move);
        EXPECT_EQ(g.shownCells(), c.cells);
        EXPECT_EQ(g.piece().shown.pivot, c.pivot);
        EXPECT_EQ(g.piece().shown.flipPoint, c.flipPoint);
    }
}

// Turned and mirrored about a pivot that has moved up, a bar can stand in rows -2 to 1,
// but never reach row -3.
TEST(Movement, SquaresMayRiseToRowMinusTwoButNoHigher)
{
    // A vertical flip of the upright bar lifts the pivot by one row, here from row 1 to row 0 and
    // later to row -1. That is how turns get squares higher above the container than a piece just
    // entering could.
    Game g;
    g.place(5);
    for (const Move move : {Move::rotateCCW, Move::flipVertical, Move::rotateCW, Move::rotateCW})
        g.probe.tryMove(move);
    ASSERT_EQ(g.shownCells(), (std::vector<Cell>{{5, 1}, {5, 0}, {5, -1}, {5, -2}}));
    EXPECT_EQ(g.piece().shown.pivot, half(5, 0));
    EXPECT_EQ(g.piece().shown.flipPoint, half(5, -0.5));
    g.probe.tryMove(Move::flipVertical);
    g.probe.tryMove(Move::rotateCW);
    ASSERT_EQ(g.shownCells(), (std::vector<Cell>{{6, -1}, {5, -1}, {4, -1}, {3, -1}}));
    EXPECT_EQ(g.piece().shown.pivot, half(5, -1));
    g.hooks.clearLog();
    // The pivot is (5,-1) and square (3,-1) has offset (-2,0), which a clockwise turn makes
    // (0,-2), that is row -3. The whole move is refused, not just that square.
    g.probe.tryMove(Move::rotateCW); // Would take a square to row -3.
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{6, -1}, {5, -1}, {4, -1}, {3, -1}}));
    EXPECT_TRUE(g.hooks.calls.empty());
}

// The obstacles are put into the container before the piece is placed; the shift is in columns,
// negative to the left.
struct ZoomCase {
    const char* name;
    PieceKind kind;
    int dc, dr;
    std::vector<Cell> obstacles;
    Move move;
    int expectedShift;
};

// A zoom slides the piece column by column and ends at the last place that fits before the first
// one that doesn't, for the whole shape.
TEST(Movement, ZoomStopsBeforeTheFirstObstacle)
{
    // Medium container, W = 10. Kind 3 placed at (3..5, 5) with dc -1, dr 4.
    const ZoomCase cases[] = {
        {"blocked two columns away", 3, -1, 4, {{1, 5}}, Move::zoomLeft, -1},
        {"open to the wall", 3, -1, 4, {}, Move::zoomLeft, -2},
        {"never passes an obstacle", 3, 2, 4, {{4, 5}}, Move::zoomLeft, -1},
        {"obstacle in the hidden row", 8, 0, 0, {{3, 0}}, Move::zoomLeft, -1},
        {"open to the right wall", 3, 0, 0, {}, Move::zoomRight, 4},
        {"blocked on the right", 3, -1, 4, {{9, 5}}, Move::zoomRight, 3},
        {"obstacle in the bar's row", 8, 0, 0, {{8, 1}}, Move::zoomRight, 1},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        for (const Cell& o : c.obstacles) {
            // The number of squares in a row is kept apart from the cells, so a square set by hand
            // must be added to both.
            g.container().cellAt(o.column, o.row) = 1;
            g.container().fillOf(o.row) += 1;
        }
        g.place(c.kind, 0, c.dc, c.dr);
        const ActivePiece before = g.piece();
        g.probe.tryMove(c.move);
        for (int i = 1; i <= before.cellCount; ++i)
            EXPECT_EQ(g.piece().shown.cells[i],
                      (Cell{static_cast<std::int16_t>(before.shown.cells[i].column + c.expectedShift),
                            before.shown.cells[i].row}));
        // The points are stored doubled, so a shift of one column changes x2 by 2.
        EXPECT_EQ(g.piece().shown.pivot.x2, before.shown.pivot.x2 + 2 * c.expectedShift);
        EXPECT_EQ(g.piece().shown.flipPoint.x2, before.shown.flipPoint.x2 + 2 * c.expectedShift);
        EXPECT_EQ(g.piece().shown.pivot.y2, before.shown.pivot.y2);
    }
}

// The piece goes from columns 3 to 5 to columns 2 to 4. Columns 3 and 4 stay covered and must not
// be repainted.
TEST(Movement, ZoomRedrawsOnlyTheCellsThatChange)
{
    Game g;
    g.container().cellAt(1, 5) = 1;
    g.container().fillOf(5) = 1;
    g.place(3, 0, -1, 4); // (3,5) (4,5) (5,5)
    g.probe.tryMove(Move::zoomLeft);
    EXPECT_EQ(g.hooks.calls, (std::vector<std::string>{"paint 2 5 3", "clear 5 5"}));
}

// A square above row 0 may hang over the left wall in column 0, so the piece gets its stem right
// up to column 1. The test then follows that position through the next tick, where the overhang
// decides the landing.
TEST(Movement, TurnedPentaOverhangsTheLeftWallAboveTheContainer)
{
    Game g;
    g.place(13);
    g.probe.tryMove(Move::rotateCCW);
    ASSERT_EQ(g.shownCells(), (std::vector<Cell>{{6, 2}, {6, 1}, {6, 0}, {6, -1}, {5, -1}}));
    EXPECT_EQ(g.piece().shown.flipPoint, half(5.5, 0.5));
    g.probe.tryMove(Move::zoomLeft);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{1, 2}, {1, 1}, {1, 0}, {1, -1}, {0, -1}}));
    EXPECT_EQ(g.piece().shown.flipPoint, half(0.5, 0.5));
    // The overhanging square would enter the wall cell of row 0: the next tick locks it.
    g.dealMono();
    // One row lower, (0,-1) would become (0,0), which is wall, so the piece locks where it stands
    // although column 1 is free below it. Rows 0 to 2 get one square each, and the wall cell must
    // keep its value.
    g.engine.tick();
    EXPECT_EQ(g.container().cellAt(1, 2), 13);
    EXPECT_EQ(g.container().cellAt(1, 1), 13);
    EXPECT_EQ(g.container().cellAt(1, 0), 13);
    EXPECT_EQ(g.container().cellAt(0, 0), 99);
    for (int row = 0; row <= 2; ++row)
        EXPECT_EQ(g.container().fillOf(row), 1) << "row " << row;
    EXPECT_EQ(g.piece().kind, 1); // The next piece is in.
}

// The right side is stricter than the left: the top square stops in column W even above the
// container. The stem therefore stays in column 9 and doesn't reach column 10.
TEST(Movement, TurnedPentaStopsAtColumnWOnTheRight)
{
    Game g; // W = 10
    g.place(14);
    g.probe.tryMove(Move::rotateCW);
    ASSERT_EQ(g.shownCells(), (std::vector<Cell>{{6, -1}, {5, -1}, {5, 0}, {5, 1}, {5, 2}}));
    g.probe.tryMove(Move::zoomRight);
    EXPECT_EQ(g.shownCells(), (std::vector<Cell>{{10, -1}, {9, -1}, {9, 0}, {9, 1}, {9, 2}}));
}

// Each obstacle lies on a square that the move would need, so one blocked square is enough to
// refuse it.
struct RefusedCase {
    const char* name;
    PieceKind kind;
    std::vector<Cell> obstacles;
    Move move;
};

// The obstacles follow from the moves. The bar of kind 5 turns about (5,1), so clockwise its
// square (7,1) would go to (5,3), and counter-clockwise the bar would need (5,0) in the hidden
// row.
TEST(Movement, RefusedMoveChangesAndDrawsNothing)
{
    const RefusedCase cases[] = {
        {"shift into a square", 3, {{3, 1}}, Move::shiftLeft},
        {"shift into a square on the right", 3, {{7, 1}}, Move::shiftRight},
        {"zoom with no room", 3, {{7, 1}}, Move::zoomRight},
        {"rotate onto a square", 5, {{5, 3}}, Move::rotateCW},
        {"rotate onto a hidden-row square", 5, {{5, 0}}, Move::rotateCCW},
        {"flip into the hidden row", 8, {{4, 0}}, Move::flipVertical},
        {"flip onto a square", 6, {{4, 0}}, Move::flipHorizontal},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        for (const Cell& o : c.obstacles) {
            g.container().cellAt(o.column, o.row) = 2;
            g.container().fillOf(o.row) += 1;
        }
        g.place(c.kind);
        // A copy, because the piece's shown position is what the move would change.
        const PiecePosition before = g.piece().shown;
        g.probe.tryMove(c.move);
        EXPECT_EQ(g.piece().shown.cells, before.cells);
        EXPECT_EQ(g.piece().shown.pivot, before.pivot);
        EXPECT_EQ(g.piece().shown.flipPoint, before.flipPoint);
        EXPECT_TRUE(g.hooks.calls.empty());
    }
}

// Uses the narrowest container named here, W = 8, where a bar of five has three columns of play.
// It is driven against each wall by a zoom and then pushed once more by a shift. The squares count
// from index 1, so index 1 is the left end and index 5 the right end.
TEST(Movement, WallsRefuseMovesInEveryRow)
{
    Game g(0); // W = 8
    g.place(12); // (3..7, 1)
    g.probe.tryMove(Move::zoomLeft);
    EXPECT_EQ(g.piece().shown.cells[1], (Cell{1, 1}));
    g.probe.tryMove(Move::shiftLeft);
    EXPECT_EQ(g.piece().shown.cells[1], (Cell{1, 1}));
    g.probe.tryMove(Move::zoomRight);
    EXPECT_EQ(g.piece().shown.cells[5], (Cell{8, 1}));
    g.hooks.clearLog();
    g.probe.tryMove(Move::shiftRight);
    EXPECT_EQ(g.piece().shown.cells[5], (Cell{8, 1}));
    EXPECT_TRUE(g.hooks.calls.empty());
}

// Turning these shapes swaps squares among themselves, so the order may change although the same
// cells stay covered. Both lists are sorted before they are compared, and the empty log shows that
// nothing is repainted.
TEST(Movement, SquareAndMonoTurnInPlaceDrawingNothing)
{
    for (const PieceKind kind : {1, 11}) {
        for (const Move move : {Move::rotateCW, Move::rotateCCW}) {
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " move " << static_cast<int>(move));
            Game g;
            g.place(kind);
            auto before = g.shownCells();
            g.probe.tryMove(move);
            auto after = g.shownCells();
            auto order = [](const Cell& a, const Cell& b) {
                return std::pair(a.column, a.row) < std::pair(b.column, b.row);
            };
            std::sort(before.begin(), before.end(), order);
            std::sort(after.begin(), after.end(), order);
            EXPECT_EQ(after, before);
            EXPECT_TRUE(g.hooks.calls.empty());
        }
    }
}

// After every move of a long random run: the flip point is the centre of the
// shown cells' bounding box, the shown cells fit, and exactly the cells that
// changed were painted or cleared.
TEST(Movement, RandomMovesKeepTheFlipPointCentredAndRedrawOnlyChanges)
{
    // The widest container named here, with columns 1 to 12 and rows down to 22; the limits used
    // below are its limits.
    Game g(2);
    std::mt19937 rng(20260613);
    Container& c = g.container();
    // Scattered squares in the lower half to bump into.
    for (int row = 12; row <= 22; ++row)
        for (int column = 1; column <= 12; ++column)
            if (rng() % 5 == 0) {
                c.cellAt(column, row) = 3;
                c.fillOf(row) += 1;
            }
    const Move moves[] = {Move::shiftLeft, Move::shiftRight, Move::zoomLeft, Move::zoomRight,
                          Move::rotateCCW, Move::rotateCW, Move::flipHorizontal, Move::flipVertical};
    using Key = std::pair<int, int>;
    // Drops the order of the squares, because drawing depends only on which cells are covered.
    // Indexes run from 1 to cellCount.
    auto cellSet = [&](const PiecePosition& p) {
        std::set<Key> cells;
        for (int i = 1; i <= g.piece().cellCount; ++i)
            cells.emplace(p.cells[i].column, p.cells[i].row);
        return cells;
    };
    int accepted = 0;
    for (int pieceNumber = 0; pieceNumber < 400; ++pieceNumber) {
        const auto kind = static_cast<PieceKind>(1 + rng() % 29);
        g.place(kind, 0, 0, static_cast<int>(rng() % 12));
        // The fit check looks at the candidate position, so the place just given to the piece is
        // copied there first. A piece that starts on top of scattered squares is skipped, since
        // the rules below hold only from a position that fits.
        g.piece().candidate = g.piece().shown;
        if (!g.probe.fits())
            continue;
        for (int step = 0; step < 40; ++step) {
            const Move move = moves[rng() % 8];
            // The position before is a copy, while the one after is a reference into the piece.
            const PiecePosition before = g.piece().shown;
            // The log must hold the calls of this one move, or the sets compared below would mix
            // several moves.
            g.hooks.clearLog();
            g.probe.tryMove(move);
            const PiecePosition& after = g.piece().shown;
            SCOPED_TRACE(::testing::Message() << "kind " << kind << " step " << step << " move "
                                              << static_cast<int>(move));
            if (after.cells != before.cells || !(after.pivot == before.pivot) || !(after.flipPoint == before.flipPoint))
                ++accepted;

            // The starting values lie outside any possible coordinate, so the first square
            // replaces them all.
            int minC = 99, maxC = -99, minR = 99, maxR = -99;
            for (int i = 1; i <= g.piece().cellCount; ++i) {
                const Cell cell = after.cells[i];
                minC = std::min<int>(minC, cell.column);
                maxC = std::max<int>(maxC, cell.column);
                minR = std::min<int>(minR, cell.row);
                maxR = std::max<int>(maxR, cell.row);
                // Column 0 and rows down to -2 are allowed because a piece may hang over the left
                // wall above the container. For rows from 0 on, the check below also rules out
                // wall cells, which aren't 0.
                ASSERT_TRUE(cell.column >= 0 && cell.column <= 12 && cell.row >= -2 && cell.row <= 22);
                if (cell.row >= 0) {
                    ASSERT_EQ(c.cellAt(cell.column, cell.row), 0);
                }
            }
            // The sum of the two edges is twice the centre. Columns 4 to 7 give 11, the doubled
            // form of 5.5.
            ASSERT_EQ(after.flipPoint.x2, minC + maxC);
            ASSERT_EQ(after.flipPoint.y2, minR + maxR);
            // A turn puts a square at pivot column plus pivot row minus its old row. That is a
            // whole column only if the two pivot values add up to a whole number, so their doubled
            // sum must be even: both whole or both on a half.
            ASSERT_EQ((after.pivot.x2 + after.pivot.y2) % 2, 0);

            const std::set<Key> was = cellSet(before), now = cellSet(after);
            std::set<Key> painted, cleared;
            // Reads the log back into cells. A failed insert means that the same cell was drawn
            // twice in one move, and any call other than a paint or clear is an error.
            for (const std::string& call : g.hooks.calls) {
                int column = 0, row = 0, code = 0;
                if (std::sscanf(call.c_str(), "paint %d %d %d", &column, &row, &code) == 3) {
                    ASSERT_EQ(code, kind);
                    ASSERT_TRUE(painted.emplace(column, row).second) << call;
                } else if (std::sscanf(call.c_str(), "clear %d %d", &column, &row) == 2) {
                    ASSERT_TRUE(cleared.emplace(column, row).second) << call;
                } else {
                    FAIL() << "unexpected call " << call;
                }
            }
            std::set<Key> appeared, vanished;
            // set_difference needs sorted ranges, which std::set provides. Cells covered only now
            // must be exactly the painted ones, and cells covered only before exactly the cleared
            // ones.
            std::set_difference(now.begin(), now.end(), was.begin(), was.end(), std::inserter(appeared, appeared.end()));
            std::set_difference(was.begin(), was.end(), now.begin(), now.end(), std::inserter(vanished, vanished.end()));
            ASSERT_EQ(painted, appeared);
            ASSERT_EQ(cleared, vanished);
        }
    }
    // At most 400 times 40, or 16000, moves are tried and refused ones change nothing, so the
    // minimum keeps a run of mere refusals from passing.
    EXPECT_GT(accepted, 2000); // The run really moved pieces about.
}

} // namespace
} // namespace gravitix
