#pragma once

#include "screen/screen.h"
#include "view/tileset.h"

#include <QWidget>

namespace gravitix {

// One group of preview cells (0 the upper panel, 1 the lower), shown or hidden
// as a whole. A cell shows its tile unscaled at its top left; empty cells are
// transparent.
class PreviewPanel : public QWidget {
public:
    PreviewPanel(const Snapshot& snapshot, const TileSet& tiles, int group, QWidget* parent);

    // Preview cell 0-57 on the main window.
    static QRect cellRect(int cell);
    static int groupOf(int cell) { return cell < 29 ? 0 : 1; }
    // Repaints only that cell.
    void cellChanged(int cell);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Snapshot& snapshot;
    const TileSet& tiles;
    int first;
};

} // namespace gravitix
