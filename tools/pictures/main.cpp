// Draws the game's large pictures as XPM files.
// Usage: gravitix-pictures OUTPUT_DIR TILE_DIR
// TILE_DIR holds the tile pictures that the statistics panel shows for the special blocks.
// The desktop's icons go beside them as icon-N.png, N x N pixels each, and as
// icon.svg, the 32 x 32 icon that the sizes with a whole factor scale up.

#include "tools/pictures/pictures.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace gravitix::pictures;
    if (argc != 3) {
        std::cerr << "usage: gravitix-pictures OUTPUT_DIR TILE_DIR\n";
        return 2;
    }
    const std::string output = argv[1];
    const std::string tiles = argv[2];
    try {
        const Picture bomb = readXpm(tiles + "/tile12.xpm");
        const Picture weight = readXpm(tiles + "/tile13.xpm");
        const Picture waterBag = readXpm(tiles + "/tile14.xpm");
        writeXpm(makeBackground(), "background", output + "/background.xpm");
        writeXpm(makeStatistics(bomb, weight, waterBag), "stats", output + "/stats.xpm");
        writeXpm(makeIcon(), "icon", output + "/icon.xpm");
        writeXpm(makeLogo(), "logo", output + "/logo.xpm");
        for (const int size : {16, 24, 32, 48, 64, 128, 256})
            writePng(makeIcon(size), output + "/icon-" + std::to_string(size) + ".png");
        writeSvg(makeIcon(), output + "/icon.svg");
    } catch (const std::exception& error) {
        std::cerr << "gravitix-pictures: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
