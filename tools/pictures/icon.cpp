#include "tools/pictures/pictures.h"

namespace gravitix::pictures {

Picture makeIcon()
{
    // A 6 x 6 cluster of raised squares without its four corner squares: a
    // coloured rim around a grey middle.
    const SquareStyle square{5, {"LLLF", "LFFS", "LFFS", "FSSS"}};
    const Bevel yellow{rgb(0xFFCC00), rgb(0xFFFF66), rgb(0x996600)};
    const Bevel red{rgb(0xDD0000), rgb(0xFF6666), rgb(0x770000)};
    const Bevel green{rgb(0x00AA00), rgb(0x66FF66), rgb(0x005500)};
    const Bevel blue{rgb(0x0033DD), rgb(0x6699FF), rgb(0x000077)};
    const Bevel grey{rgb(0x999999), rgb(0xDDDDDD), rgb(0x555555)};
    constexpr int squares = 6;
    constexpr int last = squares - 1;
    constexpr int offset = 1;

    Picture picture(32, 32, transparent);
    for (int row = 0; row < squares; ++row) {
        for (int column = 0; column < squares; ++column) {
            const bool edgeRow = row == 0 || row == last;
            const bool edgeColumn = column == 0 || column == last;
            if (edgeRow && edgeColumn)
                continue;
            const Bevel& colours = row == 0       ? yellow
                                   : row == last  ? blue
                                   : column == 0  ? red
                                   : column == last ? green
                                                    : grey;
            drawSquare(picture, offset + 5 * column, offset + 5 * row, square, colours);
        }
    }
    return picture;
}

} // namespace gravitix::pictures
