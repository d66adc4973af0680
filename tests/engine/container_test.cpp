/*
 * Exercises the playing field: its layout on reset, the removal of rows through the row map, and
 * the drawing calls it makes. Rows are reached through rowMap, so removing one reorders map
 * entries and clears the removed storage row instead of copying cells. Row 0 is a hidden row above
 * the visible ones, and code 99 marks the walls and floor around the inside. Most tests reset a
 * container, fill rows with setRow, clear the hook log and then compare the map, the row text or
 * the recorded calls.
 */
#include "engine/container.h"
#include "tests/support/game.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace gravitix {
namespace {

using testing::RecordingHooks;
using testing::rowText;
using testing::setRow;

// The container is built from the other two members, so they must be declared before it. The flash
// test shows that it works on the caller's special variable itself.
struct Board {
    RecordingHooks hooks;
    std::int16_t special = 0;
    Container container{hooks, special};
};

// Every storage cell, map entry and count set to junk, as a long game might leave them.
void scramble(Container& c)
{
    for (auto& row : c.cells)
        row.fill(7);
    // Each entry stays a valid storage index but the order is upside down, so a reset that kept
    // the old map would fail the row checks.
    for (std::size_t i = 0; i < c.rowMap.size(); ++i)
        c.rowMap[i] = static_cast<std::int16_t>(c.rowMap.size() - 1 - i);
    c.rowFill.fill(5);
}

TEST(Container, ResetLaysOutEachSizeAfterAnother)
{
    Board b;
    Container& c = b.container;
    scramble(c);
    // Grows, shrinks and returns to sizes already used, so each layout after the first has to
    // replace that of a different size. The junk is written only before the first reset.
    const std::int16_t sizes[] = {0, 2, 1, 0, 2};
    for (const std::int16_t size : sizes) {
        SCOPED_TRACE(::testing::Message() << "size " << size);
        b.hooks.clearLog();
        c.resetContainer(size);
        // Sizes 0, 1 and 2 give 8 by 18, 10 by 20 and 12 by 22 cells.
        const int w = 8 + 2 * size;
        const int h = 18 + 2 * size;
        ASSERT_EQ(c.containerWidth, w);
        ASSERT_EQ(c.containerHeight, h);
        EXPECT_EQ(c.sizeIndex, size);
        for (int row = 0; row <= h; ++row) {
            EXPECT_EQ(c.rowMap[row], row);
            EXPECT_EQ(c.rowFill[row], 0) << "row " << row;
            EXPECT_EQ(c.cellAt(0, row), 99) << "row " << row;
            EXPECT_EQ(c.cellAt(w + 1, row), 99) << "row " << row;
            EXPECT_EQ(rowText(c, row), std::string(w, '.')) << "row " << row;
        }
        EXPECT_EQ(c.rowMap[h + 1], h + 1);
        // The floor runs from wall to wall, both corners included.
        for (int column = 0; column <= w + 1; ++column)
            EXPECT_EQ(c.cellAt(column, h + 1), 99) << "floor column " << column;
        // Every inside cell is cleared on screen, the hidden row included, and nothing else is drawn.
        std::vector<std::string> expected;
        // The order counts too: rows from the top, columns from the left. Size 0 gives 19 rows of
        // 8 cells, 152 calls.
        for (int row = 0; row <= h; ++row)
            for (int column = 1; column <= w; ++column)
                expected.push_back("clear " + std::to_string(column) + ' ' + std::to_string(row));
        EXPECT_EQ(b.hooks.calls, expected);
    }
}

// The small container has its right wall in column 9 and its floor in row 19. Both lie inside the
// 12 by 22 one, where a leftover 99 would be an invisible obstacle.
TEST(Container, ResetToLargerSizeClearsTheOldWallsAsInsideCells)
{
    Board b;
    Container& c = b.container;
    c.resetContainer(0);
    c.resetContainer(2);
    for (int row = 0; row <= 18; ++row)
        EXPECT_EQ(c.cellAt(9, row), 0) << "old right wall, row " << row;
    for (int column = 1; column <= 12; ++column)
        EXPECT_EQ(c.cellAt(column, 19), 0) << "old floor, column " << column;
    for (int row = 0; row <= 22; ++row)
        EXPECT_EQ(c.cellAt(13, row), 99) << "row " << row;
    EXPECT_EQ(c.cellAt(13, 23), 99);
    EXPECT_EQ(c.cellAt(0, 23), 99);
}

std::vector<std::int16_t> identityMap(int entries)
{
    std::vector<std::int16_t> map(entries);
    std::iota(map.begin(), map.end(), std::int16_t{0});
    return map;
}

std::vector<std::int16_t> mapOf(const Container& c)
{
    // Takes rows 0 to the floor, which is height + 2 entries; spare entries beyond the floor of a
    // smaller container are left out.
    return {c.rowMap.begin(), c.rowMap.begin() + c.containerHeight + 2};
}

// Removing row 5 moves storage row 5 to the front and shifts entries 0 to 4 down, giving 5, 0, 1,
// 2, 3, 4, 6, 7. Removing row 7 then puts 7 in front of that. Row 6 lies below the first removal
// and above the second, so it drops just once.
TEST(Container, RemovingRowsFiveThenSevenRepointsTheMap)
{
    Board b;
    Container& c = b.container;
    c.resetContainer(1);
    setRow(c, 5, "1234512345");
    setRow(c, 7, "5432154321");
    setRow(c, 6, "6.........");
    // Rows waiting for removal have a count of 0 while their cells are still filled.
    c.fillOf(5) = 0;
    c.fillOf(7) = 0;
    b.hooks.clearLog();
    c.removeRow(5);
    c.removeRow(7);
    std::vector<std::int16_t> expected = {7, 5, 0, 1, 2, 3, 4, 6};
    for (int row = 8; row <= 21; ++row)
        expected.push_back(static_cast<std::int16_t>(row));
    EXPECT_EQ(mapOf(c), expected);
    // The removed rows come back empty, walls kept; the former row 6 is now row 7.
    EXPECT_EQ(rowText(c, 0), "..........");
    EXPECT_EQ(rowText(c, 1), "..........");
    EXPECT_EQ(c.cellAt(0, 0), 99);
    EXPECT_EQ(c.cellAt(11, 1), 99);
    EXPECT_EQ(rowText(c, 7), "6.........");
    // Removal changes data only; drawing is left to repaintRowsFrom.
    EXPECT_TRUE(b.hooks.calls.empty());
}

// Nothing lies above row 0, so no entry moves, but the row must still be emptied between its
// walls.
TEST(Container, RemovingTheHiddenRowKeepsTheMap)
{
    Board b;
    Container& c = b.container;
    c.resetContainer(1);
    setRow(c, 0, "11111.1111");
    c.removeRow(0);
    EXPECT_EQ(mapOf(c), identityMap(22));
    EXPECT_EQ(rowText(c, 0), "..........");
    EXPECT_EQ(c.cellAt(0, 0), 99);
    EXPECT_EQ(c.cellAt(11, 0), 99);
}

// The longest shift: storage row 18 goes to the front and rows 0 to 17 each move down one. Entry
// 19, the floor, must stay where it is.
TEST(Container, RemovingTheBottomRowMovesEveryRowDown)
{
    Board b;
    Container& c = b.container;
    c.resetContainer(0);
    setRow(c, 17, "1.......");
    c.removeRow(18);
    std::vector<std::int16_t> expected = {18};
    for (int row = 0; row <= 17; ++row)
        expected.push_back(static_cast<std::int16_t>(row));
    expected.push_back(19);
    EXPECT_EQ(mapOf(c), expected);
    EXPECT_EQ(rowText(c, 18), "1.......");
    EXPECT_EQ(c.fillOf(18), 1);
    for (int column = 0; column <= 9; ++column)
        EXPECT_EQ(c.cellAt(column, 19), 99);
}

// Squares stored above the visible field come into view this way, and their count has to move with
// them. Row 20 is the bottom row at this size.
TEST(Container, HiddenRowBecomesRowOneAfterAnyRemoval)
{
    for (const std::int16_t removed : {1, 2, 11, 20}) {
        SCOPED_TRACE(::testing::Message() << "removing row " << removed);
        Board b;
        Container& c = b.container;
        c.resetContainer(1);
        setRow(c, 0, "..4.......");
        c.removeRow(removed);
        EXPECT_EQ(rowText(c, 1), "..4.......");
        EXPECT_EQ(c.fillOf(1), 1);
        EXPECT_EQ(rowText(c, 0), "..........");
    }
}

// Repainting works upwards and ends at row 1, so a start at 0 leaves no row to draw even when the
// hidden row holds squares.
TEST(Container, RepaintFromRowZeroDrawsNothing)
{
    Board b;
    b.container.resetContainer(0);
    setRow(b.container, 0, "1111....");
    b.hooks.clearLog();
    b.container.repaintRowsFrom(0);
    EXPECT_TRUE(b.hooks.calls.empty());
}

// Row 3 has squares, so each of its cells is painted, empty ones with code 0. Rows 2 and 1 have a
// count of 0 and are cleared cell by cell. Row 4 lies below the start and must not appear.
TEST(Container, RepaintDrawsUpwardsAndShowsARowWithoutCountEmpty)
{
    Board b;
    Container& c = b.container;
    c.resetContainer(0);
    setRow(c, 3, "1.2.....");
    setRow(c, 2, "55555555");
    c.fillOf(2) = 0; // Queued: shown empty whatever it holds.
    setRow(c, 4, "99999999");
    b.hooks.clearLog();
    c.repaintRowsFrom(3);
    const std::vector<std::string> expected = {
        "paint 1 3 1", "paint 2 3 0", "paint 3 3 2", "paint 4 3 0", "paint 5 3 0", "paint 6 3 0",
        "paint 7 3 0", "paint 8 3 0", "clear 1 2", "clear 2 2", "clear 3 2", "clear 4 2",
        "clear 5 2", "clear 6 2", "clear 7 2", "clear 8 2", "clear 1 1", "clear 2 1",
        "clear 3 1", "clear 4 1", "clear 5 1", "clear 6 1", "clear 7 1", "clear 8 1",
    };
    EXPECT_EQ(b.hooks.calls, expected);
}

// Records the special value in force at each paint.
struct SpecialWatchingHooks : RecordingHooks {
    // Must point at the container's special variable before anything is painted, since paintCell
    // reads through it unchecked.
    const std::int16_t* special = nullptr;
    std::vector<std::int16_t> seen;
    void paintCell(std::int16_t column, std::int16_t row, CellCode code) override
    {
        seen.push_back(*special);
        RecordingHooks::paintCell(column, row, code);
    }
};

// The highlight, code -1, must not be drawn as part of a special piece, so special reads 0 during
// all eight paints and is 6 again afterwards. The empty column 5 is painted too, and cells and
// count stay as they were.
TEST(Container, FlashPaintsTheHighlightWithTheSpecialSetAside)
{
    SpecialWatchingHooks hooks;
    std::int16_t special = 6;
    hooks.special = &special;
    Container c{hooks, special};
    c.resetContainer(0);
    setRow(c, 4, "1234.678");
    hooks.clearLog();
    c.flashRow(4);
    const std::vector<std::string> expected = {"paint 1 4 -1", "paint 2 4 -1", "paint 3 4 -1", "paint 4 4 -1",
                                               "paint 5 4 -1", "paint 6 4 -1", "paint 7 4 -1", "paint 8 4 -1"};
    EXPECT_EQ(hooks.calls, expected);
    EXPECT_EQ(hooks.seen, std::vector<std::int16_t>(8, 0));
    EXPECT_EQ(special, 6);
    EXPECT_EQ(rowText(c, 4), "1234.678");
    EXPECT_EQ(c.fillOf(4), 7);
}

} // namespace
} // namespace gravitix
