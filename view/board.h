#pragma once

#include "screen/screen.h"
#include "view/tileset.h"

#include <QWidget>

namespace gravitix {

// The 12 x 22 board grid: paints the tile of every cell the screen holds and
// leaves empty cells transparent, so the window's background shows through.
class BoardView : public QWidget {
public:
    // Where the board's top left lies on the main window.
    static constexpr QPoint origin{178, 18};

    BoardView(const Snapshot& snapshot, const TileSet& tiles, QWidget* parent);

    // Grid cell k in the board's own coordinates.
    static QRect cellRect(int cell);
    // Repaints only that cell.
    void cellChanged(int cell) { update(cellRect(cell)); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Snapshot& snapshot;
    const TileSet& tiles;
};

} // namespace gravitix
