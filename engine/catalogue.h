#pragma once

#include "engine/types.h"

#include <array>
#include <cstdint>

namespace gravitix {

using PieceKind = std::int16_t;

inline constexpr int kindCount = 29;

// One shape as it enters the container.
struct CatalogueEntry {
    std::int16_t cellCount;
    // Entry 0 is the reference cell, entries 1 to cellCount the squares.
    std::array<Cell, 6> entries;
    // 1 for an odd number of columns, 0 for even.
    std::int16_t colCentreFlag;
    // 1 for one row, 0 for two rows, -1 for three rows.
    std::int16_t rowCentreFlag;
};

// Indexed by PieceKind 1-29; entry 0 is unused.
extern const std::array<CatalogueEntry, kindCount + 1> PieceCatalogue;

inline std::int16_t cellCount(PieceKind kind) { return PieceCatalogue[kind].cellCount; }

// Size classes, by the kinds they hold.
enum class SizeClass { Mono, Di, Tri, Tetra, Penta };
struct KindRange {
    PieceKind first;
    PieceKind last;
};
KindRange kindsOf(SizeClass sizeClass);

// One placement of a piece: its squares (entries 1 to cellCount; entry 0 unused),
// the point it turns about and the point it mirrors about.
struct PiecePosition {
    std::array<Cell, 6> cells{};
    HalfPoint pivot;
    HalfPoint flipPoint;

    // The same placement moved by whole cells.
    constexpr PiecePosition moved(int dc, int dr) const
    {
        PiecePosition to = *this;
        for (Cell& cell : to.cells)
            cell = {i16(cell.column + dc), i16(cell.row + dr)};
        to.pivot = {i16(pivot.x2 + 2 * dc), i16(pivot.y2 + 2 * dr)};
        to.flipPoint = {i16(flipPoint.x2 + 2 * dc), i16(flipPoint.y2 + 2 * dr)};
        return to;
    }
};

// Where a piece of this kind enters the container.
PiecePosition spawnPosition(PieceKind kind);

} // namespace gravitix
