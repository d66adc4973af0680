/*
 * Holds the shapes of the 29 kinds and turns one into the position at which a piece enters the
 * container. Each table row is built by shape(), and its place in the table is its PieceKind, so
 * kindsOf() and spawnPosition() both depend on the order of the rows. Squares are in whole cells,
 * while the points for turning and mirroring are doubled, so that a centre between two cells is
 * still an integer.
 */
#include "engine/catalogue.h"

namespace gravitix {

namespace {

// The reference cell goes to entry 0 and need not be one of the squares: kind 23 has {5, 0}, the
// empty inner corner of its angle. The array has six places, which leaves room for at most five
// squares.
constexpr CatalogueEntry shape(Cell reference, std::int16_t colCentre, std::int16_t rowCentre,
                               std::initializer_list<Cell> squares)
{
    CatalogueEntry entry{static_cast<std::int16_t>(squares.size()), {}, colCentre, rowCentre};
    entry.entries[0] = reference;
    int i = 1;
    for (const Cell& square : squares)
        entry.entries[i++] = square;
    return entry;
}

} // namespace

// Squares are listed in the order the active piece numbers its cells; a special
// block acts from cell 1.
const std::array<CatalogueEntry, kindCount + 1> PieceCatalogue = {{
    {},
    shape({5, 1}, 1, 1, {{5, 1}}),
    shape({5, 1}, 0, 1, {{5, 1}, {6, 1}}),
    shape({5, 1}, 1, 1, {{4, 1}, {5, 1}, {6, 1}}),
    shape({5, 1}, 0, 0, {{5, 0}, {5, 1}, {6, 1}}),
    shape({5, 1}, 0, 1, {{4, 1}, {5, 1}, {6, 1}, {7, 1}}),
    shape({5, 1}, 1, 0, {{4, 1}, {5, 1}, {6, 1}, {6, 0}}),
    shape({5, 1}, 1, 0, {{4, 0}, {4, 1}, {5, 1}, {6, 1}}),
    shape({5, 1}, 1, 0, {{4, 1}, {5, 1}, {6, 1}, {5, 0}}),
    shape({5, 1}, 1, 0, {{4, 0}, {5, 0}, {5, 1}, {6, 1}}),
    shape({5, 1}, 1, 0, {{4, 1}, {5, 1}, {5, 0}, {6, 0}}),
    shape({5, 1}, 0, 0, {{5, 1}, {6, 1}, {6, 0}, {5, 0}}),
    shape({5, 1}, 1, 1, {{3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}),
    shape({6, 1}, 0, 0, {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {7, 0}}),
    shape({5, 1}, 0, 0, {{4, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}),
    shape({6, 1}, 0, 0, {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {6, 0}}),
    shape({5, 1}, 0, 0, {{4, 1}, {5, 1}, {6, 1}, {7, 1}, {5, 0}}),
    shape({5, 1}, 1, 0, {{4, 1}, {5, 1}, {6, 1}, {6, 0}, {5, 0}}),
    shape({5, 1}, 1, 0, {{6, 1}, {5, 1}, {4, 1}, {4, 0}, {5, 0}}),
    shape({6, 1}, 0, 0, {{4, 1}, {5, 1}, {6, 1}, {6, 0}, {7, 0}}),
    shape({5, 1}, 0, 0, {{4, 0}, {5, 0}, {5, 1}, {6, 1}, {7, 1}}),
    shape({5, 1}, 1, 0, {{4, 0}, {4, 1}, {5, 1}, {6, 1}, {6, 0}}),
    shape({5, 0}, 1, -1, {{4, -1}, {4, 0}, {5, 0}, {5, 1}, {6, 1}}),
    shape({5, 0}, 1, -1, {{4, -1}, {4, 0}, {4, 1}, {5, 1}, {6, 1}}),
    shape({5, 0}, 1, -1, {{5, -1}, {5, 0}, {4, 1}, {5, 1}, {6, 1}}),
    shape({5, 0}, 1, -1, {{4, -1}, {4, 0}, {5, 0}, {6, 0}, {6, 1}}),
    shape({5, 0}, 1, -1, {{6, -1}, {6, 0}, {5, 0}, {4, 0}, {4, 1}}),
    shape({5, 0}, 1, -1, {{5, -1}, {4, 0}, {5, 0}, {6, 0}, {6, 1}}),
    shape({5, 0}, 1, -1, {{5, -1}, {6, 0}, {5, 0}, {4, 0}, {4, 1}}),
    shape({5, 0}, 1, -1, {{5, -1}, {4, 0}, {5, 0}, {6, 0}, {5, 1}}),
}};

// Both ends are inclusive and follow the row order of PieceCatalogue, so moving or inserting a
// shape means changing these ranges too.
KindRange kindsOf(SizeClass sizeClass)
{
    switch (sizeClass) {
    case SizeClass::Mono: return {1, 1};
    case SizeClass::Di: return {2, 2};
    case SizeClass::Tri: return {3, 4};
    case SizeClass::Tetra: return {5, 11};
    case SizeClass::Penta: return {12, 29};
    }
    return {1, 1};
}

// Kind 5, four squares in a row, has flags 0 and 1, so its flip point is (11, 2); the sum 13 is
// odd, and the pivot is the reference cell {5, 1}, doubled to (10, 2). Kind 11, two by two, gets
// (11, 1); the sum 12 is even, and it turns about its own centre.
PiecePosition spawnPosition(PieceKind kind)
{
    const CatalogueEntry& entry = PieceCatalogue[kind];
    PiecePosition spawn{};
    for (int i = 1; i <= entry.cellCount; ++i)
        spawn.cells[i] = entry.entries[i];
    // The flip point is the centre of the bounding box: x 5 or 5.5, y 1, 0.5 or 0.
    spawn.flipPoint = {static_cast<std::int16_t>(11 - entry.colCentreFlag),
                       static_cast<std::int16_t>(1 + entry.rowCentreFlag)};
    // A quarter turn lands on whole cells only about a point whose coordinates are
    // both whole or both halves; otherwise the reference cell serves.
    if ((spawn.flipPoint.x2 + spawn.flipPoint.y2) % 2 == 0)
        spawn.pivot = spawn.flipPoint;
    else
        spawn.pivot = {static_cast<std::int16_t>(2 * entry.entries[0].column),
                       static_cast<std::int16_t>(2 * entry.entries[0].row)};
    return spawn;
}

} // namespace gravitix
