#pragma once

#include "screen/screen.h"

#include <QPixmap>

#include <array>
#include <cstddef>

namespace gravitix {

inline constexpr int tileSize = 13;

// The colours the piece tiles are drawn in: the game's own, a set that eyes
// without one kind of cone still tell apart, and dark tiles that stand out
// strongly against the white board.
enum class Palette { design, colourBlindSafe, highContrast };

// The 27 tile pictures; tile 11 has none and draws nothing. The design palette
// without marks, as it starts, shows the game's own pictures unchanged.
class TileSet {
public:
    TileSet();
    // Redraws the pictures in this palette; with kindMarks each square carries a
    // small black or white picture of its kind's shape, and water ripples, so no
    // kind depends on colour alone. The views must be repainted afterwards.
    void setStyle(Palette palette, bool kindMarks);

    const QPixmap& operator[](int tile) const { return pictures[static_cast<std::size_t>(tile)]; }
    // What a board cell painted with code shows as tile: the tile, and with the
    // kind marks on, the mark of the code's kind (1-29) or of water (30) on it.
    const QPixmap& operator()(int tile, CellCode code) const;

private:
    Palette shownPalette = Palette::design;
    bool marksShown = false;
    std::array<QPixmap, tile::count> pictures;
    // Indexed by CellCode 1-30; empty while the marks are off.
    std::array<QPixmap, waterCode + 1> marked;
};

} // namespace gravitix
