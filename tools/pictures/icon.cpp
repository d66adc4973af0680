#include "tools/pictures/pictures.h"

#include <stdexcept>
#include <string>

namespace gravitix::pictures {

namespace {

constexpr int iconSquares = 6;
// The size the icon is drawn for; the program shows it at this size.
constexpr int iconSize = 32;
constexpr int iconPitch = 5;

// The face of a raised square of that pitch: lit along the top and left edges,
// shaded along the bottom and right, as the 32-pixel icon's "LLLF", "LFFS", "LFFS", "FSSS".
std::vector<std::string> bevelledFace(int pitch)
{
    const auto inner = static_cast<std::size_t>(pitch - 1);
    std::vector<std::string> rows;
    for (std::size_t row = 0; row < inner; ++row) {
        if (row == 0)
            rows.push_back(std::string(inner - 1, 'L') + 'F');
        else if (row + 1 == inner)
            rows.push_back('F' + std::string(inner - 1, 'S'));
        else
            rows.push_back('L' + std::string(inner - 2, 'F') + 'S');
    }
    return rows;
}

// The colours of the square at (column, row) of the cluster: a coloured rim around
// a grey middle; nullptr for the four cut corners.
const Bevel* squareColours(int column, int row)
{
    static const Bevel yellow{rgb(0xFFCC00), rgb(0xFFFF66), rgb(0x996600)};
    static const Bevel red{rgb(0xDD0000), rgb(0xFF6666), rgb(0x770000)};
    static const Bevel green{rgb(0x00AA00), rgb(0x66FF66), rgb(0x005500)};
    static const Bevel blue{rgb(0x0033DD), rgb(0x6699FF), rgb(0x000077)};
    static const Bevel grey{rgb(0x999999), rgb(0xDDDDDD), rgb(0x555555)};
    constexpr int last = iconSquares - 1;
    const bool edgeRow = row == 0 || row == last;
    const bool edgeColumn = column == 0 || column == last;
    if (edgeRow && edgeColumn)
        return nullptr;
    return row == 0 ? &yellow : row == last ? &blue : column == 0 ? &red : column == last ? &green : &grey;
}

// A 6 x 6 cluster of raised squares of that pitch without its four corner
// squares, centred on a size x size picture.
Picture drawIcon(int pitch, int size)
{
    const SquareStyle square{pitch, bevelledFace(pitch)};
    const int span = iconSquares * pitch + 1;
    const int offset = (size - span + 1) / 2;

    Picture picture(size, size, transparent);
    for (int row = 0; row < iconSquares; ++row)
        for (int column = 0; column < iconSquares; ++column)
            if (const Bevel* colours = squareColours(column, row))
                drawSquare(picture, offset + pitch * column, offset + pitch * row, square, *colours);
    return picture;
}

// The cluster where outlined squares would keep a single pixel of face each, and
// the icon would read as a black grid with coloured dots: 2 x 2 squares side by
// side, each its face colour with a shaded lower right pixel, and one black
// outline around the whole cluster.
Picture drawSmallIcon(int size)
{
    constexpr int side = 2;
    const int span = iconSquares * side;
    const int offset = (size - span + 1) / 2;
    Picture picture(size, size, transparent);
    for (int row = 0; row < iconSquares; ++row) {
        for (int column = 0; column < iconSquares; ++column) {
            const Bevel* colours = squareColours(column, row);
            if (colours == nullptr)
                continue;
            const int left = offset + side * column;
            const int top = offset + side * row;
            picture.fill(left, top, left + side - 1, top + side - 1, colours->face);
            picture.set(left + side - 1, top + side - 1, colours->shadow);
        }
    }
    // The outline goes on the see-through pixels beside a square, not across a corner.
    const Picture squares = picture;
    const auto square = [&](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size && squares.at(x, y) != transparent; };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (!square(x, y) && (square(x - 1, y) || square(x + 1, y) || square(x, y - 1) || square(x, y + 1)))
                picture.set(x, y, black);
    return picture;
}

} // namespace

Picture makeIcon() { return drawIcon(iconPitch, iconSize); }

Picture makeIcon(int size)
{
    if (size % iconSize == 0)
        return scaleUp(makeIcon(), size / iconSize);
    // No whole factor reaches this size: the squares are drawn anew at the
    // largest pitch that fits, so that every outline stays one crisp pixel.
    const int pitch = (size - 1) / iconSquares;
    if (pitch >= 3)
        return drawIcon(pitch, size);
    // The small cluster and its outline: two pixels a square and one each side.
    if (size < 2 * iconSquares + 2)
        throw std::runtime_error("no icon can be drawn at " + std::to_string(size) + " pixels");
    return drawSmallIcon(size);
}

} // namespace gravitix::pictures
