#pragma once

#include "screen/screen.h"

#include <QPixmap>

#include <array>
#include <cstddef>

namespace gravitix {

inline constexpr int tileSize = 13;

// The 27 tile pictures, loaded once; tile 11 has none and draws nothing.
class TileSet {
public:
    TileSet();
    const QPixmap& operator[](int tile) const { return pictures[static_cast<std::size_t>(tile)]; }

private:
    std::array<QPixmap, tile::count> pictures;
};

} // namespace gravitix
