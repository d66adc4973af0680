/*
 * Holds the pixel grid that the pictures are drawn on, and moves it to and from XPM text. Reading
 * splits the file into its quoted strings and takes their meaning from their position: header,
 * then colours, then pixel rows. Writing goes the other way, but has to collect the colours first,
 * because their number stands in the header. All drawing ends in the one method that sets a pixel,
 * which also does the clipping.
 */
#include "tools/pictures/picture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace gravitix::pictures {

Picture::Picture(int width, int height, Colour background)
    : width_(width), height_(height), pixels(static_cast<std::size_t>(width * height), background)
{
}

void Picture::set(int x, int y, Colour colour)
{
    // Pixels outside the picture are dropped, so fill, paste and drawSquare may run over an edge.
    // Reading with at() has no such check.
    if (x >= 0 && x < width_ && y >= 0 && y < height_)
        pixels[index(x, y)] = colour;
}

void Picture::fill(int left, int top, int right, int bottom, Colour colour)
{
    // A right or bottom smaller than its left or top paints nothing.
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            set(x, y, colour);
}

void Picture::paste(const Picture& other, int left, int top)
{
    for (int y = 0; y < other.height(); ++y)
        for (int x = 0; x < other.width(); ++x)
            if (other.at(x, y) != transparent)
                set(left + x, top + y, other.at(x, y));
}

Picture scaleUp(const Picture& picture, int factor)
{
    Picture scaled(picture.width() * factor, picture.height() * factor, transparent);
    // Integer division picks the source pixel: with factor 3, columns 0 to 2 read column 0 and
    // columns 3 to 5 read column 1.
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            scaled.set(x, y, picture.at(x / factor, y / factor));
    return scaled;
}

namespace {

// The quoted strings of an XPM file, in order.
std::vector<std::string> quotedStrings(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<std::string> strings;
    std::size_t pos = 0;
    // Quotes are simply paired up, without regard to escapes or C comments, so a quote inside a
    // comment would count too. The search resumes after the closing quote, or that quote would
    // open the next string.
    while ((pos = all.find('"', pos)) != std::string::npos) {
        const std::size_t end = all.find('"', pos + 1);
        if (end == std::string::npos)
            throw std::runtime_error("unterminated string in " + path);
        strings.push_back(all.substr(pos + 1, end - pos - 1));
        pos = end + 1;
    }
    return strings;
}

Colour parseColour(const std::string& value, const std::string& path)
{
    if (value == "None")
        return transparent;
    if (value.size() != 7 || value[0] != '#')
        throw std::runtime_error("unsupported colour " + value + " in " + path);
    // "#FF6633" is read as hexadecimal FF6633 and becomes the opaque 0xFFFF6633.
    return rgb(static_cast<std::uint32_t>(std::stoul(value.substr(1), nullptr, 16)));
}

// Characters for colours, in the order they are handed out; none needs escaping in C.
const std::string colourKeys =
    " .XoO+@#$%&*=-;:>,<1234567890qwertyuipasdfghjklzxcvbnmMNBVCZASDFGHJKLPIUYTREW"
    "Q!~^/()_`'][{}|";

} // namespace

Picture readXpm(const std::string& path)
{
    const std::vector<std::string> strings = quotedStrings(path);
    if (strings.empty())
        throw std::runtime_error("no header in " + path);
    int width = 0, height = 0, colours = 0, perPixel = 0;
    std::istringstream header(strings[0]);
    header >> width >> height >> colours >> perPixel;
    // A 32 x 32 picture with 5 colours must have 1 + 5 + 32 = 38 strings. A header that cannot be
    // parsed leaves perPixel at 0 and is refused here as well.
    if (perPixel != 1 || strings.size() != static_cast<std::size_t>(1 + colours + height))
        throw std::runtime_error("unsupported layout in " + path);
    std::map<char, Colour> table;
    for (int i = 1; i <= colours; ++i) {
        const std::string& line = strings[i];
        // The key is cut off by position, not read with >>, because it may itself be a space,
        // which >> would skip.
        std::istringstream rest(line.substr(1));
        std::string key, value;
        rest >> key >> value;
        if (key != "c")
            throw std::runtime_error("unsupported colour line in " + path);
        table[line[0]] = parseColour(value, path);
    }
    Picture picture(width, height, transparent);
    for (int y = 0; y < height; ++y) {
        const std::string& row = strings[1 + colours + y];
        if (row.size() != static_cast<std::size_t>(width))
            throw std::runtime_error("short row in " + path);
        for (int x = 0; x < width; ++x) {
            const auto found = table.find(row[x]);
            if (found == table.end())
                throw std::runtime_error("unknown colour key in " + path);
            picture.set(x, y, found->second);
        }
    }
    return picture;
}

void writeXpm(const Picture& picture, const std::string& name, const std::string& path)
{
    // The map is sorted by colour value, so the same picture always gets the same keys.
    // Transparent is 0 and sorts first: it gets the space, and the next colour gets the dot.
    std::map<Colour, char> keys;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            keys.emplace(picture.at(x, y), 0);
    // This has to come before the keys are handed out, as the loop below indexes colourKeys
    // without a check.
    if (keys.size() > colourKeys.size())
        throw std::runtime_error("too many colours for " + path);
    std::size_t next = 0;
    for (auto& [colour, key] : keys)
        key = colourKeys[next++];

    std::ofstream out(path);
    out << "/* XPM */\nstatic const char *" << name << "[] = {\n";
    out << '"' << picture.width() << ' ' << picture.height() << ' ' << keys.size() << " 1\",\n";
    for (const auto& [colour, key] : keys) {
        // Room for '#', six digits and the terminating zero. The mask removes the alpha byte,
        // which would otherwise make eight digits: 0xFFCC0000 is written as #CC0000.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%06X", colour & 0xFFFFFFu);
        out << '"' << key << " c " << (colour == transparent ? std::string("None") : hex) << "\",\n";
    }
    for (int y = 0; y < picture.height(); ++y) {
        out << '"';
        for (int x = 0; x < picture.width(); ++x)
            out << keys.at(picture.at(x, y));
        out << '"' << (y + 1 < picture.height() ? ",\n" : "\n");
    }
    out << "};\n";
    // A stream that failed to open stays failed and ignores the writes, so one check here is
    // enough to report it.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void drawSquare(Picture& picture, int left, int top, const SquareStyle& style, const Bevel& colours)
{
    // With left 0 and pitch 4, the outline lies on columns 0 and 4 and the face on 1 to 3. A
    // neighbour starting at 4 paints that shared column black again.
    const int right = left + style.pitch;
    const int bottom = top + style.pitch;
    picture.fill(left, top, right, top, black);
    picture.fill(left, bottom, right, bottom, black);
    picture.fill(left, top, left, bottom, black);
    picture.fill(right, top, right, bottom, black);
    // The face is drawn after the outline, so more than pitch - 1 rows or letters would paint over
    // it.
    for (std::size_t row = 0; row < style.faceRows.size(); ++row) {
        const std::string& letters = style.faceRows[row];
        for (std::size_t column = 0; column < letters.size(); ++column) {
            // Any letter other than L and S gets the face colour.
            const Colour colour = letters[column] == 'L'   ? colours.light
                                  : letters[column] == 'S' ? colours.shadow
                                                           : colours.face;
            picture.set(left + 1 + static_cast<int>(column), top + 1 + static_cast<int>(row), colour);
        }
    }
}

} // namespace gravitix::pictures
