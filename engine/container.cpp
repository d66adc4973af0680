/*
 * Sets up the field, takes rows out of it and has the hooks draw the result. rowFill is indexed by
 * storage row, so the counts follow their rows when rowMap changes. Removing and repainting are
 * separate calls, which lets the screen go on showing removed rows until repaintRowsFrom() runs.
 */
#include "engine/container.h"

#include "engine/hooks.h"

namespace gravitix {

// size can be at most 3: that gives W 14 and H 24, and the wall at column 15 and the floor at row
// 25 then take the last places of the arrays.
void Container::resetContainer(std::int16_t size)
{
    sizeIndex = size;
    containerWidth = static_cast<std::int16_t>(8 + 2 * size);
    containerHeight = static_cast<std::int16_t>(18 + 2 * size);
    const int w = containerWidth;
    const int h = containerHeight;
    for (int column = 0; column <= w + 1; ++column)
        cells[h + 1][column] = wallCode;
    rowMap[h + 1] = static_cast<std::int16_t>(h + 1);
    rowFill[h + 1] = 0;
    for (int i = 0; i <= h; ++i) {
        cells[i][0] = wallCode;
        cells[i][w + 1] = wallCode;
        rowMap[i] = static_cast<std::int16_t>(i);
        rowFill[i] = 0;
        for (int j = 1; j <= w; ++j) {
            cells[i][j] = emptyCode;
            hooks.clearCell(static_cast<std::int16_t>(j), static_cast<std::int16_t>(i));
        }
    }
}

// For row 3 the map 0, 1, 2, 3 becomes 3, 0, 1, 2. rowFill is not reset here, so the caller must
// have brought the row's count to 0, or the new hidden row would count as occupied.
void Container::removeRow(std::int16_t row)
{
    const std::int16_t storage = rowMap[row];
    for (int column = 1; column <= containerWidth; ++column)
        cells[storage][column] = emptyCode;
    // The rows above move down one; the emptied storage row becomes the hidden row.
    for (int e = row; e >= 1; --e)
        rowMap[e] = rowMap[e - 1];
    rowMap[0] = storage;
}

void Container::repaintRowsFrom(std::int16_t row)
{
    for (int r = row; r >= 1; --r) {
        const auto displayRow = static_cast<std::int16_t>(r);
        const bool occupied = fillOf(r) > 0;
        for (int column = 1; column <= containerWidth; ++column) {
            const auto c = static_cast<std::int16_t>(column);
            if (occupied)
                hooks.paintCell(c, displayRow, cellAt(c, r));
            else
                hooks.clearCell(c, displayRow);
        }
    }
}

void Container::flashRow(std::int16_t row)
{
    const std::int16_t saved = special;
    special = special::none;
    for (int column = 1; column <= containerWidth; ++column)
        hooks.paintCell(static_cast<std::int16_t>(column), row, highlightCode);
    special = saved;
}

} // namespace gravitix
