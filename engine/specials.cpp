#include "engine/engine.h"
#include "engine/hooks.h"

namespace gravitix {

// The nine cells around the bomb, column by column.
void Engine::forEachBlastCell(auto&& action)
{
    const Cell bomb = s.piece.shown.cells[1];
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int column = bomb.column + dx;
            const int row = bomb.row + dy;
            // Walls, floor and the rows above the container stay untouched.
            if (row >= 0 && s.container.cellAt(column, row) < wallCode)
                action(column, row);
        }
}

void Engine::bombLanding()
{
    s.piece.special = special::bombBlast;
    forEachBlastCell([&](int column, int row) {
        hooks.clearCell(i16(column), i16(row));
        hooks.paintCell(i16(column), i16(row), s.piece.kind);
    });
    forEachBlastCell([&](int column, int row) {
        CellCode& cell = s.container.cellAt(column, row);
        if (cell > emptyCode) {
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

void Engine::weightSinkingStep()
{
    const int landingRow = s.piece.shown.cells[1].row;
    if (s.weightRow > landingRow)
        for (int i = 1; i <= s.piece.cellCount; ++i)
            hooks.clearCell(s.piece.shown.cells[i].column, i16(s.weightRow - 1));
    for (int i = 1; i <= s.piece.cellCount; ++i) {
        const std::int16_t column = s.piece.shown.cells[i].column;
        hooks.clearCell(column, s.weightRow);
        hooks.paintCell(column, s.weightRow, s.piece.kind);
        CellCode& cell = s.container.cellAt(column, s.weightRow);
        if (cell > emptyCode) {
            s.score -= 5;
            cell = emptyCode;
            squareDestroyed(s.weightRow);
        }
    }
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

// The pours made without a test aim at cells the bag fell through, which are free in
// play; in the hidden row one may hold a square, and that pour is skipped so the row
// counts stay true.
void Engine::pourIfFree(int column, int row)
{
    if (isFree(column, row))
        waterStep(column, row);
}

void Engine::waterBagLanding()
{
    s.piece.special = special::waterPouring;
    s.waterDirection = draw() > 0.5f ? 1 : -1;
    const int x = s.piece.shown.cells[1].column;
    const int y = s.piece.shown.cells[1].row;
    const int d = s.waterDirection;
    hooks.playCue(cue::water);
    waterStep(x, y);

    // Each pour lands before the next cell is chosen, so later tests see it.
    auto pourFirstFree = [&](std::initializer_list<Cell> choices) {
        for (const Cell& c : choices)
            if (isFree(c.column, c.row)) {
                waterStep(c.column, c.row);
                return true;
            }
        return false;
    };
    auto pourAbove = [&](int besideColumn) {
        if (isFree(x, y - 1))
            waterStep(x, y - 1);
        else
            pourIfFree(besideColumn, y - 1);
    };

    if (isFree(x + d, y)) {
        waterStep(x + d, y);
        const bool poured = pourFirstFree({{i16(x + d), i16(y + 1)}, {i16(x - d), i16(y)}, {i16(x + 2 * d), i16(y)}});
        if (!poured && y > 0)
            pourAbove(x + d);
    } else if (isFree(x - d, y)) {
        waterStep(x - d, y);
        const bool poured = pourFirstFree({{i16(x - d), i16(y + 1)}, {i16(x - 2 * d), i16(y)}});
        if (!poured && y > 0)
            pourAbove(x - d);
    } else if (y > 0) {
        pourIfFree(x, y - 1);
        const bool poured = pourFirstFree({{i16(x + d), i16(y - 1)}, {i16(x - d), i16(y - 1)}});
        if (!poured && y - 1 > 0)
            pourIfFree(x, y - 2);
    }
}

} // namespace gravitix
