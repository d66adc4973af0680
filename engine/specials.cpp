/*
 * Carries out what a special does once it has landed. The bomb and the weight work in stages: a
 * landing method sets up the state and starts an animation phase, and step methods do the rest.
 * The water bag pours completely within its landing call. Destroyed squares cost points and are
 * passed to squareDestroyed, while poured water raises the row's fill count and may complete the
 * row.
 */
#include "engine/engine.h"
#include "engine/hooks.h"
#include "engine/specials.h"

namespace gravitix {

// The qualified name is needed, as this member hides the free function it calls.
void Engine::forEachBlastCell(auto&& action)
{
    gravitix::forEachBlastCell(s.container, s.piece.shown.cells[1], action);
}

void Engine::bombLanding()
{
    s.piece.special = special::bombBlast;
    forEachBlastCell([&](int column, int row) {
        hooks.clearCell(i16(column), i16(row));
        hooks.paintCell(i16(column), i16(row), s.piece.kind);
    });
    // The whole blast is painted before any square goes. An emptied cell stays below wallCode, so
    // it still belongs to the blast that bombClearingStep wipes. Four squares hit cost 40 points.
    forEachBlastCell([&](int column, int row) {
        CellCode& cell = s.container.cellAt(column, row);
        if (isDestroyable(cell)) {
            s.score -= 10;
            cell = emptyCode;
            squareDestroyed(row);
        }
    });
    beginAnimation(AnimPhase::bombBlast, fromSpeedDelay(roundHalfEven(s.speedDelay * 17, 2)));
}

void Engine::bombClearingStep()
{
    hooks.playCue(cue::bomb);
    forEachBlastCell([&](int column, int row) { hooks.clearCell(i16(column), i16(row)); });
}

void Engine::weightLanding()
{
    s.weightRow = s.piece.shown.cells[1].row;
    beginAnimation(AnimPhase::weightSinking, fromSpeedDelay(s.speedDelay));
}

// Each call handles one row, starting with the landing row itself, where there is no earlier image
// to wipe. Landing in row 10 of a container 12 high takes three calls, for rows 10, 11 and 12;
// weightRow is then 13 and the phase changes.
void Engine::weightSinkingStep()
{
    const int landingRow = s.piece.shown.cells[1].row;
    if (s.weightRow > landingRow)
        for (int i = 1; i <= s.piece.cellCount; ++i)
            hooks.clearCell(s.piece.shown.cells[i].column, i16(s.weightRow - 1));
    forEachWeightCell(s.piece.shown, s.piece.cellCount, s.weightRow, [&](int column, int row) {
        hooks.clearCell(i16(column), i16(row));
        hooks.paintCell(i16(column), i16(row), s.piece.kind);
        CellCode& cell = s.container.cellAt(column, row);
        if (isDestroyable(cell)) {
            s.score -= 5;
            cell = emptyCode;
            squareDestroyed(row);
        }
    });
    s.weightRow += 1;
    setTimer1Interval(fromSpeedDelay(roundHalfEven(s.speedDelay * 17, 5)));
    if (s.weightRow > s.container.containerHeight) {
        s.piece.special = special::weightAtBottom;
        for (int i = 1; i <= s.piece.cellCount; ++i)
            hooks.paintCell(s.piece.shown.cells[i].column, s.container.containerHeight, s.piece.kind);
        s.animPhase = AnimPhase::weightAtBottom;
    }
}

void Engine::weightLastStep()
{
    hooks.playCue(cue::drop);
    for (int i = 1; i <= s.piece.cellCount; ++i)
        hooks.clearCell(s.piece.shown.cells[i].column, s.container.containerHeight);
}

bool Engine::isFree(int column, int row) const { return s.container.cellAt(column, row) == emptyCode; }

// The cell must be empty beforehand, because the fill count rises without a test; pouring twice
// into one cell would complete the row too early.
void Engine::waterStep(int column, int row)
{
    s.container.cellAt(column, row) = waterCode;
    hooks.paintCell(i16(column), i16(row), s.piece.kind);
    std::int16_t& fill = s.container.fillOf(row);
    fill += 1;
    if (fill == s.container.containerWidth) {
        fill = 0;
        s.rowsToRemove.add(i16(row));
        s.container.flashRow(i16(row));
    }
}

void Engine::waterBagLanding()
{
    s.piece.special = special::waterPouring;
    s.waterDirection = draw() > 0.5f ? 1 : -1;
    const Cell bag = s.piece.shown.cells[1];
    hooks.playCue(cue::water);
    // waterStep writes to the container that isFree reads, so each choice sees the earlier pours,
    // as pourWater requires.
    pourWater(
        bag.column, bag.row, s.waterDirection, [&](int column, int row) { return isFree(column, row); },
        [&](int column, int row) { waterStep(column, row); });
}

} // namespace gravitix
