#pragma once

#include "engine/catalogue.h"
#include "engine/container.h"
#include "engine/types.h"

#include <initializer_list>

namespace gravitix {

// The reach of the special blocks, written once: the engine acts on it when a
// special lands, and the landing query asks it of the container as it stands.

// A square or water, which a bomb or a weight destroys.
constexpr bool isDestroyable(CellCode code) { return code > emptyCode && code < wallCode; }

// The nine cells around the bomb, column by column; walls, floor and the rows
// above the container are left out.
template <class Action>
void forEachBlastCell(const Container& container, Cell bomb, Action&& action)
{
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            const int column = bomb.column + dx;
            const int row = bomb.row + dy;
            if (row >= 0 && container.cellAt(column, row) < wallCode)
                action(column, row);
        }
}

// The cells of a weight's squares in one row of its way down, in square order.
template <class Action>
void forEachWeightCell(const PiecePosition& weight, int cellCount, int row, Action&& action)
{
    for (int i = 1; i <= cellCount; ++i)
        action(weight.cells[i].column, row);
}

// The water bag's flow from its cell (x, y), side d first. free(column, row) must
// see every earlier pour, and pour(column, row) pours one cell. The pours made
// without a test aim at cells the bag fell through, which are free in play; in
// the hidden row one may hold a square, and that pour is skipped so the row
// counts stay true.
template <class Free, class Pour>
void pourWater(int x, int y, int d, Free&& free, Pour&& pour)
{
    auto pourIfFree = [&](int column, int row) {
        if (free(column, row))
            pour(column, row);
    };
    // Each pour lands before the next cell is chosen, so later tests see it.
    auto pourFirstFree = [&](std::initializer_list<Cell> choices) {
        for (const Cell& c : choices)
            if (free(c.column, c.row)) {
                pour(c.column, c.row);
                return true;
            }
        return false;
    };
    auto pourAbove = [&](int besideColumn) {
        if (free(x, y - 1))
            pour(x, y - 1);
        else
            pourIfFree(besideColumn, y - 1);
    };

    pour(x, y);
    if (free(x + d, y)) {
        pour(x + d, y);
        const bool poured = pourFirstFree({{i16(x + d), i16(y + 1)}, {i16(x - d), i16(y)}, {i16(x + 2 * d), i16(y)}});
        if (!poured && y > 0)
            pourAbove(x + d);
    } else if (free(x - d, y)) {
        pour(x - d, y);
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
