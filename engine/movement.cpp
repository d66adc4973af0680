/*
 * Moves, turns and mirrors the falling piece by trial. candidateFor works out the new position in
 * s.piece.candidate, fits tests it against the container, and commitMove redraws the difference
 * and takes over the cells. tryMove runs them in that order, so a refused move leaves the shown
 * position as it was.
 */
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/landing.h"

namespace gravitix {

namespace {

// Doubled coordinates of a whole cell's image, halved back to a cell.
Cell cellFromDoubled(int x2, int y2) { return {i16(x2 / 2), i16(y2 / 2)}; }

} // namespace

bool Engine::fits() const { return fitsAt(s.container, s.piece.candidate, s.piece.cellCount); }

// Squares are matched by place, not by number. A row at columns 4, 5, 6 shifted right becomes 5,
// 6, 7: only 4 is cleared and only 7 painted.
void Engine::commitMove()
{
    std::array<bool, 6> candidateMatched{};
    std::array<bool, 6> shownMatched{};
    for (int i = 1; i <= s.piece.cellCount; ++i)
        for (int j = 1; j <= s.piece.cellCount; ++j)
            if (s.piece.candidate.cells[i] == s.piece.shown.cells[j]) {
                candidateMatched[i] = true;
                shownMatched[j] = true;
            }
    // A cell the piece keeps is not drawn again; an unmatched new cell is never an
    // old one, so no clear undoes a paint.
    for (int i = 1; i <= s.piece.cellCount; ++i) {
        const Cell next = s.piece.candidate.cells[i];
        const Cell old = s.piece.shown.cells[i];
        if (!candidateMatched[i])
            hooks.paintCell(next.column, next.row, s.piece.kind);
        if (!shownMatched[i])
            hooks.clearCell(old.column, old.row);
        s.piece.shown.cells[i] = next;
    }
}

void Engine::candidateFor(Move move)
{
    const PiecePosition& from = s.piece.shown;
    PiecePosition& to = s.piece.candidate;
    switch (move) {
    case Move::shiftLeft:
    case Move::zoomLeft: to = from.moved(-1, 0); return;
    case Move::shiftRight:
    case Move::zoomRight: to = from.moved(1, 0); return;
    default: break;
    }
    // Both points are in doubled coordinates, so they can lie between cells. With the pivot at (9,
    // 9), cell (4, 4) doubles to (8, 8), turns counterclockwise to (8, 10) and halves to (4, 5).
    // The pivot's coordinates must be both odd or both even, or the halving would lose a half.
    const int px = from.pivot.x2, py = from.pivot.y2;
    const int fx = from.flipPoint.x2, fy = from.flipPoint.y2;
    to.pivot = from.pivot;
    to.flipPoint = from.flipPoint;
    for (int i = 1; i <= s.piece.cellCount; ++i) {
        const int c = 2 * from.cells[i].column;
        const int r = 2 * from.cells[i].row;
        switch (move) {
        case Move::rotateCCW: to.cells[i] = cellFromDoubled(px + (r - py), py - (c - px)); break;
        case Move::rotateCW: to.cells[i] = cellFromDoubled(px - (r - py), py + (c - px)); break;
        case Move::flipHorizontal: to.cells[i] = cellFromDoubled(fx - (c - fx), r); break;
        case Move::flipVertical: to.cells[i] = cellFromDoubled(c, fy - (r - fy)); break;
        default: break;
        }
    }
    // A turn carries the flip point around the pivot and a flip mirrors the pivot, so both keep
    // their place within the piece.
    switch (move) {
    case Move::rotateCCW: to.flipPoint = {i16(px + (fy - py)), i16(py - (fx - px))}; break;
    case Move::rotateCW: to.flipPoint = {i16(px - (fy - py)), i16(py + (fx - px))}; break;
    case Move::flipHorizontal: to.pivot.x2 = i16(fx - (px - fx)); break;
    case Move::flipVertical: to.pivot.y2 = i16(fy - (py - fy)); break;
    default: break;
    }
}

void Engine::tryMove(Move move)
{
    candidateFor(move);
    if (move == Move::zoomLeft || move == Move::zoomRight) {
        // Slide on while the piece fits, then step back to the last place that did.
        const int step = move == Move::zoomLeft ? -1 : 1;
        PiecePosition& candidate = s.piece.candidate;
        // The candidate is already one step away. If that step is blocked, stepping back gives the
        // shown place again and commitMove has nothing to draw.
        while (fits())
            candidate = candidate.moved(step, 0);
        candidate = candidate.moved(-step, 0);
    }
    if (!fits())
        return;
    commitMove();
    // commitMove copies the cells only; without these two lines the next turn would use the old
    // pivot.
    s.piece.shown.pivot = s.piece.candidate.pivot;
    s.piece.shown.flipPoint = s.piece.candidate.flipPoint;
}

} // namespace gravitix
