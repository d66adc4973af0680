#include "view/board.h"

#include "view/picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace gravitix {

namespace {

// The board as assistive technology sees it: the widget it is, with the last
// sentence told as its text. The whole text is selected, so that a reader
// takes an insertion that is also the selection for news to speak (Orca does,
// whatever key came last); the caret stays at its start.
class BoardAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit BoardAccessible(BoardView* board) : QAccessibleWidget(board, QAccessible::Client) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString& all = told();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(told().size()); }
    int selectionCount() const override { return told().isEmpty() ? 0 : 1; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        const bool whole = selectionIndex == 0 && !told().isEmpty();
        *startOffset = 0;
        *endOffset = whole ? int(told().size()) : 0;
    }
    int cursorPosition() const override { return 0; }
    // Read-only: the text is what the game said, not the reader's to change.
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    // The text is heard, never drawn: it has no place on the screen.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        return {};
    }

private:
    const QString& told() const { return static_cast<const BoardView*>(widget())->told(); }
};

QAccessibleInterface* boardAccessible(const QString&, QObject* object)
{
    if (auto* board = dynamic_cast<BoardView*>(object))
        return new BoardAccessible(board);
    return nullptr;
}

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
    // Before anything asks for the board's accessible interface, which Qt keeps once made.
    static const bool readable = (QAccessible::installFactory(boardAccessible), true);
    (void)readable;
}

void BoardView::tell(const QString& sentence)
{
    lastTold = sentence;
    // Only the insertion is sent: the old sentence's removal, all of it
    // selected, would be spoken too ("selection deleted").
    QAccessibleTextInsertEvent event(this, 0, sentence);
    QAccessible::updateAccessibility(&event);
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
