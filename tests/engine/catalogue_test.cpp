/*
 * Checks the piece table against a hand-written copy, so that a changed square, order, flip point
 * or pivot fails with the kind named. The shapes list holds the expected entry of each kind; the
 * first test compares it with PieceCatalogue and with what spawnPosition returns, and the second
 * checks its size classes against the ranges from kindsOf. The last test works on PieceCatalogue
 * without that list and looks for duplicate shapes and broken mirror pairs. The tests share only
 * constant data, so they can run in any order.
 */
#include "engine/catalogue.h"
#include "tests/support/game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace gravitix {
namespace {

using testing::half;

// The squares stand in catalogue order, because they are compared index by index and not as a set.
// The flip point and pivot are doubles since they can fall between cells, as (5.5, 0.5) does for
// kind 11.
struct ShapeCase {
    PieceKind kind;
    SizeClass sizeClass;
    std::vector<Cell> squares;
    Cell reference;
    double flipX, flipY;
    double pivotX, pivotY;
};

// Every kind as it enters: squares in order, reference cell, flip point and pivot.
const std::vector<ShapeCase> shapes = {
    {1, SizeClass::Mono, {{5, 1}}, {5, 1}, 5, 1, 5, 1},
    {2, SizeClass::Di, {{5, 1}, {6, 1}}, {5, 1}, 5.5, 1, 5, 1},
    {3, SizeClass::Tri, {{4, 1}, {5, 1}, {6, 1}}, {5, 1}, 5, 1, 5, 1},
    {4, SizeClass::Tri, {{5, 0}, {5, 1}, {6, 1}}, {5, 1}, 5.5, 0.5, 5.5, 0.5},
    {5, SizeClass::Tetra, {{4, 1}, {5, 1}, {6, 1}, {7, 1}}, {5, 1}, 5.5, 1, 5, 1},
    {6, SizeClass::Tetra, {{4, 1}, {5, 1}, {6, 1}, {6, 0}}, {5, 1}, 5, 0.5, 5, 1},
    {7, SizeClass::Tetra, {{4, 0}, {4, 1}, {5, 1}, {6, 1}}, {5, 1}, 5, 0.5, 5, 1},
    {8, SizeClass::Tetra, {{4, 1}, {5, 1}, {6, 1}, {5, 0}}, {5, 1}, 5, 0.5, 5, 1},
    {9, SizeClass::Tetra, {{4, 0}, {5, 0}, {5, 1}, {6, 1}}, {5, 1}, 5, 0.5, 5, 1},
    {10, SizeClass::Tetra, {{4, 1}, {5, 1}, {5, 0}, {6, 0}}, {5, 1}, 5, 0.5, 5, 1},
    {11, SizeClass::Tetra, {{5, 1}, {6, 1}, {6, 0}, {5, 0}}, {5, 1}, 5.5, 0.5, 5.5, 0.5},
    {12, SizeClass::Penta, {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, {5, 1}, 5, 1, 5, 1},
    {13, SizeClass::Penta, {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {7, 0}}, {6, 1}, 5.5, 0.5, 5.5, 0.5},
    {14, SizeClass::Penta, {{4, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}, {5, 1}, 5.5, 0.5, 5.5, 0.5},
    {15, SizeClass::Penta, {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {6, 0}}, {6, 1}, 5.5, 0.5, 5.5, 0.5},
    {16, SizeClass::Penta, {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {5, 0}}, {5, 1}, 5.5, 0.5, 5.5, 0.5},
    {17, SizeClass::Penta, {{4, 1}, {5, 1}, {6, 1}, {6, 0}, {5, 0}}, {5, 1}, 5, 0.5, 5, 1},
    {18, SizeClass::Penta, {{6, 1}, {5, 1}, {4, 1}, {4, 0}, {5, 0}}, {5, 1}, 5, 0.5, 5, 1},
    {19, SizeClass::Penta, {{4, 1}, {5, 1}, {6, 1}, {6, 0}, {7, 0}}, {6, 1}, 5.5, 0.5, 5.5, 0.5},
    {20, SizeClass::Penta, {{4, 0}, {5, 0}, {5, 1}, {6, 1}, {7, 1}}, {5, 1}, 5.5, 0.5, 5.5, 0.5},
    {21, SizeClass::Penta, {{4, 0}, {4, 1}, {5, 1}, {6, 1}, {6, 0}}, {5, 1}, 5, 0.5, 5, 1},
    {22, SizeClass::Penta, {{4, -1}, {4, 0}, {5, 0}, {5, 1}, {6, 1}}, {5, 0}, 5, 0, 5, 0},
    {23, SizeClass::Penta, {{4, -1}, {4, 0}, {4, 1}, {5, 1}, {6, 1}}, {5, 0}, 5, 0, 5, 0},
    {24, SizeClass::Penta, {{5, -1}, {5, 0}, {4, 1}, {5, 1}, {6, 1}}, {5, 0}, 5, 0, 5, 0},
    {25, SizeClass::Penta, {{4, -1}, {4, 0}, {5, 0}, {6, 0}, {6, 1}}, {5, 0}, 5, 0, 5, 0},
    {26, SizeClass::Penta, {{6, -1}, {6, 0}, {5, 0}, {4, 0}, {4, 1}}, {5, 0}, 5, 0, 5, 0},
    {27, SizeClass::Penta, {{5, -1}, {4, 0}, {5, 0}, {6, 0}, {6, 1}}, {5, 0}, 5, 0, 5, 0},
    {28, SizeClass::Penta, {{5, -1}, {6, 0}, {5, 0}, {4, 0}, {4, 1}}, {5, 0}, 5, 0, 5, 0},
    {29, SizeClass::Penta, {{5, -1}, {4, 0}, {5, 0}, {6, 0}, {5, 1}}, {5, 0}, 5, 0, 5, 0},
};

TEST(Catalogue, EveryKindEntersWithItsSquaresFlipPointAndPivot)
{
    // Fixes the length first, as a row dropped from the list would otherwise just leave its kind
    // unchecked.
    ASSERT_EQ(shapes.size(), 29u);
    for (const ShapeCase& c : shapes) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        // Stops on a wrong count, since the loop below runs over the expected squares and would
        // not notice an extra one in the catalogue.
        ASSERT_EQ(cellCount(c.kind), static_cast<int>(c.squares.size()));
        const PiecePosition spawn = spawnPosition(c.kind);
        // Entry 0 is the reference cell, which pushes square i to entry i + 1. For kind 13, entry
        // 0 is (6, 1) while entry 1 is (4, 1).
        EXPECT_EQ(PieceCatalogue[c.kind].entries[0], c.reference);
        for (std::size_t i = 0; i < c.squares.size(); ++i) {
            EXPECT_EQ(PieceCatalogue[c.kind].entries[i + 1], c.squares[i]) << "entry " << i + 1;
            // A fresh spawn has the catalogue squares unshifted and numbers them from 1 in the
            // same way.
            EXPECT_EQ(spawn.cells[i + 1], c.squares[i]) << "cell " << i + 1;
        }
        EXPECT_EQ(spawn.flipPoint, half(c.flipX, c.flipY));
        EXPECT_EQ(spawn.pivot, half(c.pivotX, c.pivotY));
    }
}

// The ranges follow each other without a gap or overlap: 1 + 1 + 2 + 7 + 18 kinds make up the 29.
TEST(Catalogue, SizeClassesHoldTheirKindsAndSquareCounts)
{
    struct ClassCase { SizeClass sizeClass; PieceKind first, last; int squares; };
    const ClassCase classes[] = {
        {SizeClass::Mono, 1, 1, 1}, {SizeClass::Di, 2, 2, 2}, {SizeClass::Tri, 3, 4, 3},
        {SizeClass::Tetra, 5, 11, 4}, {SizeClass::Penta, 12, 29, 5},
    };
    for (const ClassCase& c : classes) {
        SCOPED_TRACE(::testing::Message() << "class " << static_cast<int>(c.sizeClass));
        const KindRange range = kindsOf(c.sizeClass);
        EXPECT_EQ(range.first, c.first);
        EXPECT_EQ(range.last, c.last);
        for (PieceKind kind = c.first; kind <= c.last; ++kind)
            EXPECT_EQ(cellCount(kind), c.squares) << "kind " << kind;
    }
    // Goes from kind to class, so a wrong class in the shapes list fails here as well.
    for (const ShapeCase& c : shapes) {
        const KindRange range = kindsOf(c.sizeClass);
        EXPECT_TRUE(c.kind >= range.first && c.kind <= range.last) << "kind " << c.kind;
    }
}

// Each one-sided shape once: no two kinds are the same shape moved, and each
// named mirror pair is the same shape mirrored.
TEST(Catalogue, KindsAreDistinctShapesWithTheirMirrorsSeparate)
{
    // Reduces a shape to a form that ignores position and square order. Mirrored kind 6 has
    // columns -4, -5, -6, -6 and rows 1, 1, 1, 0; less the minimum and sorted this gives (0,0)
    // (0,1) (1,1) (2,1), the same as kind 7 unmirrored. Turns are not undone, so both kinds of a
    // pair must enter in matching orientations.
    auto normalised = [](std::vector<Cell> cells, bool mirrored) {
        for (Cell& c : cells)
            if (mirrored)
                c.column = static_cast<std::int16_t>(-c.column);
        // Needs at least one square. The minimum is taken after mirroring, when the columns are
        // negative.
        std::int16_t minColumn = cells[0].column, minRow = cells[0].row;
        for (const Cell& c : cells) {
            minColumn = std::min(minColumn, c.column);
            minRow = std::min(minRow, c.row);
        }
        std::vector<std::pair<int, int>> out;
        for (const Cell& c : cells)
            out.emplace_back(c.column - minColumn, c.row - minRow);
        std::sort(out.begin(), out.end());
        return out;
    };
    // Skips the reference cell at entry 0, which repeats one of the squares, and stops after the
    // kind's own count.
    auto squaresOf = [](PieceKind kind) {
        const auto& e = PieceCatalogue[kind].entries;
        return std::vector<Cell>(e.begin() + 1, e.begin() + 1 + cellCount(kind));
    };
    // Starting b above a compares each pair once and no kind with itself, 406 pairs in all.
    for (PieceKind a = 1; a <= 29; ++a)
        for (PieceKind b = a + 1; b <= 29; ++b)
            EXPECT_NE(normalised(squaresOf(a), false), normalised(squaresOf(b), false)) << a << " and " << b;
    // The kinds left out equal their own mirror image, after a turn where needed, as with kind 4.
    const std::pair<PieceKind, PieceKind> mirrors[] = {{6, 7}, {9, 10}, {13, 14}, {15, 16},
                                                       {17, 18}, {19, 20}, {25, 26}, {27, 28}};
    for (const auto& [a, b] : mirrors)
        EXPECT_EQ(normalised(squaresOf(a), true), normalised(squaresOf(b), false)) << a << " and " << b;
}

} // namespace
} // namespace gravitix
