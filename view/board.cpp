#include "view/board.h"

#include "view/picture.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <utility>

namespace gravitix {

namespace {

// Each mark is line work only, so no shadow cell looks like a filled tile: the
// resting place an outline, the blast a cross, the weight's path vertical and
// the water horizontal hatching.
void paintShadowMark(QPainter& painter, QPoint at, ShadowMark mark)
{
    const QColor ink = QColor::fromRgb(shadowInk);
    auto dot = [&](int x, int y) { painter.fillRect(at.x() + x, at.y() + y, 1, 1, ink); };
    const int last = tileSize - 2;
    switch (mark) {
    case ShadowMark::rest:
        for (int i = 1; i <= last; ++i) {
            dot(i, 1);
            dot(i, last);
            dot(1, i);
            dot(last, i);
        }
        return;
    case ShadowMark::blast:
        for (int i = 1; i <= last; ++i) {
            dot(i, i);
            dot(tileSize - 1 - i, i);
        }
        return;
    case ShadowMark::path:
        for (int x = 3; x <= last; x += 3)
            for (int y = 1; y <= last; ++y)
                dot(x, y);
        return;
    case ShadowMark::water:
        for (int y = 3; y <= last; y += 3)
            for (int x = 1; x <= last; ++x)
                dot(x, y);
        return;
    }
}

} // namespace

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

void BoardView::cellChanged(int cell)
{
    update(cellRect(cell));
    if (shadowSource)
        scheduleShadow();
}

void BoardView::setShadow(ShadowSource source)
{
    shadowSource = std::move(source);
    refreshShadow();
}

void BoardView::scheduleShadow()
{
    if (shadowDue)
        return;
    shadowDue = true;
    QTimer::singleShot(0, this, [this] { refreshShadow(); });
}

void BoardView::refreshShadow()
{
    shadowDue = false;
    std::vector<ShadowCell> next;
    if (shadowSource)
        next = shadowSource();
    for (const ShadowCell& s : shadowCells)
        update(cellRect(s.cell));
    for (const ShadowCell& s : next)
        update(cellRect(s.cell));
    shadowCells = std::move(next);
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
            painter.drawPixmap(rect.topLeft(), tiles(tile, snapshot.gridCode[static_cast<std::size_t>(cell)]));
    }
    // The shadow shows only where the board is empty, never over a square.
    for (const ShadowCell& s : shadowCells) {
        const QRect rect = cellRect(s.cell);
        if (snapshot.grid[static_cast<std::size_t>(s.cell)] == tile::empty && rect.intersects(dirty))
            paintShadowMark(painter, rect.topLeft(), s.mark);
    }
}

} // namespace gravitix
