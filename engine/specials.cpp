#include "engine/engine.h"
#include "engine/hooks.h"

namespace gravitix {

// The nine cells around the bomb, column by column.
void Engine::forEachBlastCell(auto&& action)
{
    const Cell bomb = piece.shown.cells[1];
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int column = bomb.column + dx;
            const int row = bomb.row + dy;
            // Walls, floor and the rows above the container stay untouched.
            if (row >= 0 && container.cellAt(column, row) < wallCode)
                action(column, row);
        }
}

void Engine::bombLanding()
{
    piece.special = special::bombBlast;
    forEachBlastCell([&](int column, int row) {
        hooks.clearCell(i16(column), i16(row));
        hooks.paintCell(i16(column), i16(row), piece.kind);
    });
    forEachBlastCell([&](int column, int row) {
        CellCode& cell = container.cellAt(column, row);
        if (cell > emptyCode) {
            score -= 10;
            cell = emptyCode;
            squareDestroyed(row);
        }
    });
    animPhase = 1;
    savedInterval = hooks.timer1Interval();
    hooks.setTimer1Interval(fromSpeedDelay(roundHalfEven(speedDelay * 17, 2)));
}

void Engine::bombClearingStep()
{
    hooks.playCue(cue::bomb);
    forEachBlastCell([&](int column, int row) { hooks.clearCell(i16(column), i16(row)); });
}

void Engine::weightLanding()
{
    weightRow = piece.shown.cells[1].row;
    animPhase = 2;
    savedInterval = hooks.timer1Interval();
    hooks.setTimer1Interval(fromSpeedDelay(speedDelay));
}

void Engine::weightSinkingStep()
{
    const int landingRow = piece.shown.cells[1].row;
    if (weightRow > landingRow)
        for (int i = 1; i <= piece.cellCount; ++i)
            hooks.clearCell(piece.shown.cells[i].column, i16(weightRow - 1));
    for (int i = 1; i <= piece.cellCount; ++i) {
        const std::int16_t column = piece.shown.cells[i].column;
        hooks.clearCell(column, weightRow);
        hooks.paintCell(column, weightRow, piece.kind);
        CellCode& cell = container.cellAt(column, weightRow);
        if (cell > emptyCode) {
            score -= 5;
            cell = emptyCode;
            squareDestroyed(weightRow);
        }
    }
    weightRow += 1;
    hooks.setTimer1Interval(fromSpeedDelay(roundHalfEven(speedDelay * 17, 5)));
    if (weightRow > container.containerHeight) {
        piece.special = special::weightAtBottom;
        for (int i = 1; i <= piece.cellCount; ++i)
            hooks.paintCell(piece.shown.cells[i].column, container.containerHeight, piece.kind);
        animPhase = 3;
    }
}

void Engine::weightLastStep()
{
    hooks.playCue(cue::drop);
    for (int i = 1; i <= piece.cellCount; ++i)
        hooks.clearCell(piece.shown.cells[i].column, container.containerHeight);
}

bool Engine::isFree(int column, int row) const { return container.cellAt(column, row) == emptyCode; }

void Engine::waterStep(int column, int row)
{
    container.cellAt(column, row) = waterCode;
    hooks.paintCell(i16(column), i16(row), piece.kind);
    std::int16_t& fill = container.fillOf(row);
    fill += 1;
    if (fill == container.containerWidth) {
        fill = 0;
        rowsToRemove.add(i16(row));
        container.flashRow(i16(row));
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
    piece.special = special::waterPouring;
    waterDirection = draw() > 0.5f ? 1 : -1;
    const int x = piece.shown.cells[1].column;
    const int y = piece.shown.cells[1].row;
    const int d = waterDirection;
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
