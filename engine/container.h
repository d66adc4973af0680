#pragma once

#include "engine/types.h"

#include <array>
#include <cstdint>

namespace gravitix {

class Hooks;

// The playing field: walls at columns 0 and W+1, the floor at row H+1, the
// hidden row 0 above the visible rows 1 to H. Cells are stored by storage row;
// display rows reach them through rowMap, so removing a row moves no cell data.
class Container {
public:
    static constexpr int storageRows = 26;
    static constexpr int storageColumns = 16;

    // special is the active piece's special value, which flashRow sets aside
    // while it paints the highlight.
    Container(Hooks& hooks, std::int16_t& special) : hooks(hooks), special(special) {}
    Container(const Container&) = delete;
    // Takes the other's cells and size; its hooks and piece stay its own.
    Container& operator=(const Container& other)
    {
        cells = other.cells;
        rowMap = other.rowMap;
        rowFill = other.rowFill;
        sizeIndex = other.sizeIndex;
        containerWidth = other.containerWidth;
        containerHeight = other.containerHeight;
        return *this;
    }

    std::array<std::array<CellCode, storageColumns>, storageRows> cells{};
    std::array<std::int16_t, storageRows> rowMap{};
    // Indexed by storage row: occupied cells in columns 1 to W.
    std::array<std::int16_t, storageRows> rowFill{};
    std::int16_t sizeIndex = 0;
    std::int16_t containerWidth = 0;
    std::int16_t containerHeight = 0;

    void resetContainer(std::int16_t size);
    CellCode cellAt(int column, int row) const { return cells[rowMap[row]][column]; }
    CellCode& cellAt(int column, int row) { return cells[rowMap[row]][column]; }
    std::int16_t& fillOf(int row) { return rowFill[rowMap[row]]; }
    std::int16_t fillOf(int row) const { return rowFill[rowMap[row]]; }
    void removeRow(std::int16_t row);
    void repaintRowsFrom(std::int16_t row);
    void flashRow(std::int16_t row);

private:
    Hooks& hooks;
    std::int16_t& special;
};

} // namespace gravitix
