#pragma once

#include "screen/screen.h"
#include "view/tileset.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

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
    void cellChanged(int cell);

    // Where the landing shadow comes from (landingShadow of the window's engine);
    // it is drawn on the empty cells it marks. An empty source switches it off, as
    // it starts: nothing is then asked or drawn.
    using ShadowSource = std::function<std::vector<ShadowCell>()>;
    void setShadow(ShadowSource source);

    // Tells a screen reader a sentence: it becomes the board's text, read-only
    // and all of it selected, and goes out as text inserted into the focused
    // board, the event a reader speaks with the sentence it carries. Nothing is
    // drawn; only to be called while assistive technology is active.
    void tell(const QString& sentence);
    const QString& told() const { return lastTold; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Asks the engine again once the event that moved the piece is over, when
    // the piece stands where it will be painted.
    void scheduleShadow();
    void refreshShadow();

    const Snapshot& snapshot;
    const TileSet& tiles;
    ShadowSource shadowSource;
    std::vector<ShadowCell> shadowCells;
    bool shadowDue = false;
    QString lastTold;
};

// The colour of every shadow mark: dark enough to stand out 3:1 against the white board.
inline constexpr QRgb shadowInk = 0xff333333;

} // namespace gravitix
