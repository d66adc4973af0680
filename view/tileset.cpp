#include "view/tileset.h"

#include "view/picture.h"

#include <QString>

namespace gravitix {

TileSet::TileSet()
{
    for (int t = 0; t < tile::count; ++t)
        if (t != tile::empty)
            pictures[static_cast<std::size_t>(t)] = picture(QStringLiteral(":/tiles/tile%1.xpm").arg(t, 2, 10, QLatin1Char('0')));
}

} // namespace gravitix
