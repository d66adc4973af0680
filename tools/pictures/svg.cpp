#include "tools/pictures/picture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>

namespace gravitix::pictures {

void writeSvg(const Picture& picture, const std::string& path)
{
    // Each colour is one path of rectangles, one for every run of that colour
    // along a row.
    std::map<Colour, std::string> runs;
    for (int y = 0; y < picture.height(); ++y) {
        int x = 0;
        while (x < picture.width()) {
            const Colour colour = picture.at(x, y);
            int end = x + 1;
            while (end < picture.width() && picture.at(end, y) == colour)
                ++end;
            if (colour != transparent)
                runs[colour] += 'M' + std::to_string(x) + ' ' + std::to_string(y) + 'h' + std::to_string(end - x)
                                + "v1h-" + std::to_string(end - x) + 'z';
            x = end;
        }
    }

    std::ofstream out(path);
    const std::string width = std::to_string(picture.width());
    const std::string height = std::to_string(picture.height());
    // Crisp edges: scaled by a whole factor, every pixel stays a sharp block.
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\" shape-rendering=\"crispEdges\">\n";
    for (const auto& [colour, outline] : runs) {
        char fill[8];
        std::snprintf(fill, sizeof fill, "#%06X", colour & 0xFFFFFFu);
        out << "<path fill=\"" << fill << "\" d=\"" << outline << "\"/>\n";
    }
    out << "</svg>\n";
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace gravitix::pictures
