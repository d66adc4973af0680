#include "view/preview.h"

#include "view/picture.h"
#include "view/twips.h"

#include <QPaintEvent>
#include <QPainter>

namespace gravitix {

namespace {

constexpr int cellsPerGroup = 29;
constexpr int cellTwips = 210;

struct TwipPoint {
    int left;
    int top;
};

// The upper group: lattices for even and odd widths that overlap, so that a
// piece of any width and height can be shown centred.
constexpr TwipPoint upperCells[cellsPerGroup] = {
    {5835, 780}, {6030, 780}, {6225, 780}, {6420, 780},
    {5835, 975}, {6030, 975}, {6225, 975}, {6420, 975},
    {5835, 870}, {6030, 870}, {6225, 870}, {6420, 870},
    {5940, 780}, {6135, 780}, {6330, 780},
    {5940, 975}, {6135, 975}, {6330, 975},
    {5940, 675}, {6135, 675}, {6330, 675},
    {5940, 870}, {6135, 870}, {6330, 870},
    {5940, 1065}, {6135, 1065}, {6330, 1065},
    {5745, 870},
    {6525, 870},
};

// The lower group lies 1425 twips lower, but for the two ends of the row of
// five, which lie 5 twips higher than the rest of their row.
int lowerOffset(int cell) { return cell >= 27 ? 1420 : 1425; }

} // namespace

QRect PreviewPanel::cellRect(int cell)
{
    const int group = groupOf(cell);
    const TwipPoint point = upperCells[cell - group * cellsPerGroup];
    const int top = point.top + (group == 1 ? lowerOffset(cell - cellsPerGroup) : 0);
    return twipRect(point.left, top, cellTwips, cellTwips);
}

PreviewPanel::PreviewPanel(const Snapshot& snapshot, const TileSet& tiles, int group, QWidget* parent)
    : QWidget(parent), snapshot(snapshot), tiles(tiles), first(group * cellsPerGroup)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QRect bounds;
    for (int cell = first; cell < first + cellsPerGroup; ++cell)
        bounds |= cellRect(cell);
    setGeometry(bounds);
}

void PreviewPanel::cellChanged(int cell)
{
    if (cell >= first && cell < first + cellsPerGroup)
        update(cellRect(cell).translated(-pos()));
}

void PreviewPanel::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    setSharpPictures(painter);
    for (int cell = first; cell < first + cellsPerGroup; ++cell) {
        const QRect rect = cellRect(cell).translated(-pos());
        const int tile = snapshot.preview[static_cast<std::size_t>(cell)];
        if (tile != tile::empty && rect.intersects(event->rect()))
            painter.drawPixmap(rect.topLeft(), tiles[tile]);
    }
}

} // namespace gravitix
