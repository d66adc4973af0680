#include "engine/engine.h"
#include "engine/hooks.h"

namespace gravitix {

namespace {

// Doubled coordinates of a whole cell's image, halved back to a cell.
Cell cellFromDoubled(int x2, int y2) { return {i16(x2 / 2), i16(y2 / 2)}; }

} // namespace

bool Engine::fits() const
{
    const int w = container.containerWidth;
    const int h = container.containerHeight;
    for (int i = 1; i <= piece.cellCount; ++i) {
        const Cell cell = piece.candidate.cells[i];
        // Column 0 is refused by its wall code, so above the container a square
        // may overhang the left wall; column W+1 is refused in every row.
        if (cell.column < 0 || cell.column > w || cell.row > h || cell.row < -2)
            return false;
        if (cell.row >= 0 && container.cellAt(cell.column, cell.row) != emptyCode)
            return false;
    }
    return true;
}

void Engine::commitMove()
{
    std::array<bool, 6> candidateMatched{};
    std::array<bool, 6> shownMatched{};
    for (int i = 1; i <= piece.cellCount; ++i)
        for (int j = 1; j <= piece.cellCount; ++j)
            if (piece.candidate.cells[i] == piece.shown.cells[j]) {
                candidateMatched[i] = true;
                shownMatched[j] = true;
            }
    // A cell the piece keeps is not drawn again; an unmatched new cell is never an
    // old one, so no clear undoes a paint.
    for (int i = 1; i <= piece.cellCount; ++i) {
        const Cell next = piece.candidate.cells[i];
        const Cell old = piece.shown.cells[i];
        if (!candidateMatched[i])
            hooks.paintCell(next.column, next.row, piece.kind);
        if (!shownMatched[i])
            hooks.clearCell(old.column, old.row);
        piece.shown.cells[i] = next;
    }
}

void Engine::candidateFor(Move move)
{
    const PiecePosition& from = piece.shown;
    PiecePosition& to = piece.candidate;
    const int px = from.pivot.x2, py = from.pivot.y2;
    const int fx = from.flipPoint.x2, fy = from.flipPoint.y2;
    to.pivot = from.pivot;
    to.flipPoint = from.flipPoint;
    for (int i = 1; i <= piece.cellCount; ++i) {
        const int c = 2 * from.cells[i].column;
        const int r = 2 * from.cells[i].row;
        switch (move) {
        case Move::shiftLeft:
        case Move::zoomLeft: to.cells[i] = {i16(from.cells[i].column - 1), from.cells[i].row}; break;
        case Move::shiftRight:
        case Move::zoomRight: to.cells[i] = {i16(from.cells[i].column + 1), from.cells[i].row}; break;
        case Move::rotateCCW: to.cells[i] = cellFromDoubled(px + (r - py), py - (c - px)); break;
        case Move::rotateCW: to.cells[i] = cellFromDoubled(px - (r - py), py + (c - px)); break;
        case Move::flipHorizontal: to.cells[i] = cellFromDoubled(fx - (c - fx), r); break;
        case Move::flipVertical: to.cells[i] = cellFromDoubled(c, fy - (r - fy)); break;
        }
    }
    switch (move) {
    case Move::shiftLeft:
    case Move::zoomLeft:
        to.pivot.x2 = i16(px - 2);
        to.flipPoint.x2 = i16(fx - 2);
        break;
    case Move::shiftRight:
    case Move::zoomRight:
        to.pivot.x2 = i16(px + 2);
        to.flipPoint.x2 = i16(fx + 2);
        break;
    case Move::rotateCCW: to.flipPoint = {i16(px + (fy - py)), i16(py - (fx - px))}; break;
    case Move::rotateCW: to.flipPoint = {i16(px - (fy - py)), i16(py + (fx - px))}; break;
    case Move::flipHorizontal: to.pivot.x2 = i16(fx - (px - fx)); break;
    case Move::flipVertical: to.pivot.y2 = i16(fy - (py - fy)); break;
    }
}

void Engine::tryMove(Move move)
{
    candidateFor(move);
    if (move == Move::zoomLeft || move == Move::zoomRight) {
        // Slide on while the piece fits, then step back to the last place that did.
        const int step = move == Move::zoomLeft ? -1 : 1;
        auto slide = [&](int by) {
            for (int i = 1; i <= piece.cellCount; ++i)
                piece.candidate.cells[i].column = i16(piece.candidate.cells[i].column + by);
            piece.candidate.pivot.x2 = i16(piece.candidate.pivot.x2 + 2 * by);
            piece.candidate.flipPoint.x2 = i16(piece.candidate.flipPoint.x2 + 2 * by);
        };
        while (fits())
            slide(step);
        slide(-step);
    }
    if (!fits())
        return;
    commitMove();
    piece.shown.pivot = piece.candidate.pivot;
    piece.shown.flipPoint = piece.candidate.flipPoint;
}

} // namespace gravitix
