#include "engine/landing.h"

#include "engine/engine.h"
#include "engine/specials.h"

#include <algorithm>

namespace gravitix {

bool fitsAt(const Container& container, const PiecePosition& position, int cellCount)
{
    const int w = container.containerWidth;
    const int h = container.containerHeight;
    for (int i = 1; i <= cellCount; ++i) {
        const Cell cell = position.cells[i];
        // Column 0 is refused by its wall code, so above the container a square
        // may overhang the left wall; column W+1 is refused in every row.
        if (cell.column < 0 || cell.column > w || cell.row > h || cell.row < -2)
            return false;
        if (cell.row >= 0 && container.cellAt(cell.column, cell.row) != emptyCode)
            return false;
    }
    return true;
}

std::optional<Landing> landingOf(const GameState& state, int waterSide)
{
    if (state.gameRunning == 0 || state.animPhase != AnimPhase::fall)
        return std::nullopt;
    const ActivePiece& piece = state.piece;
    const Container& container = state.container;
    Landing landing;
    landing.kind = piece.kind;
    landing.cellCount = piece.cellCount;
    landing.special = piece.special;
    landing.at = piece.shown;
    while (fitsAt(container, landing.at.moved(0, 1), piece.cellCount))
        landing.at = landing.at.moved(0, 1);
    const PiecePosition& at = landing.at;

    switch (piece.special) {
    case special::bomb:
        forEachBlastCell(container, at.cells[1], [&](int column, int row) {
            landing.add(column, row, isDestroyable(container.cellAt(column, row)) ? LandingMark::destroyed : LandingMark::blast);
        });
        return landing;
    case special::weight: {
        for (int i = 1; i <= piece.cellCount; ++i)
            if (at.cells[i].row >= 0)
                landing.add(at.cells[i].column, at.cells[i].row, LandingMark::rest);
        // Its own row is the first it passes, and it holds no square.
        for (int row = at.cells[1].row + 1; row <= container.containerHeight; ++row)
            forEachWeightCell(at, piece.cellCount, row, [&](int column, int r) {
                landing.add(column, r, isDestroyable(container.cellAt(column, r)) ? LandingMark::destroyed : LandingMark::path);
            });
        return landing;
    }
    case special::waterBag: {
        // The bag pours into a container that does not change; each pour is kept
        // here, so that the later choices see it.
        auto poured = [&](int column, int row) {
            return std::any_of(landing.begin(), landing.end(), [&](const MarkedCell& m) {
                return m.cell == Cell{i16(column), i16(row)};
            });
        };
        pourWater(
            at.cells[1].column, at.cells[1].row, waterSide,
            [&](int column, int row) { return container.cellAt(column, row) == emptyCode && !poured(column, row); },
            [&](int column, int row) { landing.add(column, row, LandingMark::water); });
        return landing;
    }
    default:
        for (int i = 1; i <= piece.cellCount; ++i)
            if (at.cells[i].row >= 0)
                landing.add(at.cells[i].column, at.cells[i].row, LandingMark::rest);
        return landing;
    }
}

} // namespace gravitix
