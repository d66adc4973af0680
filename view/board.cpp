#include "view/board.h"

#include "view/picture.h"

#include <QPaintEvent>
#include <QPainter>

namespace gravitix {

BoardView::BoardView(const Snapshot& snapshot, const TileSet& tiles, QWidget* parent)
    : QWidget(parent), snapshot(snapshot), tiles(tiles)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(QRect(origin, QSize(gridColumns * tileSize, gridRows * tileSize)));
}

QRect BoardView::cellRect(int cell)
{
    return {tileSize * (cell % gridColumns), tileSize * (cell / gridColumns), tileSize, tileSize};
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    setSharpPictures(painter);
    const QRect dirty = event->rect();
    for (int cell = 0; cell < gridCellCount; ++cell) {
        const QRect rect = cellRect(cell);
        const int tile = snapshot.grid[static_cast<std::size_t>(cell)];
        if (tile != tile::empty && rect.intersects(dirty))
            painter.drawPixmap(rect.topLeft(), tiles[tile]);
    }
}

} // namespace gravitix
