/*
 * Builds the logo from a table of letter patterns, each with its own three colours, by drawing a
 * raised square for every marked cell. The letters go from left to right onto a transparent
 * picture, so the gaps and unmarked cells stay see-through.
 */
#include "tools/pictures/pictures.h"

#include <array>

namespace gravitix::pictures {

namespace {

// Rows run from top to bottom, and each needs three characters because columns 0 to 2 are read;
// only 'X' draws a square.
struct Letter {
    std::array<const char*, 5> rows;
    Bevel colours;
};

} // namespace

Picture makeLogo()
{
    // Every letter is three squares wide and five tall; letters stand two pixels apart.
    const Letter letters[] = {
        {{"XXX", "X..", "X.X", "X.X", "XXX"}, {rgb(0xEE0000), rgb(0xFF7777), rgb(0x880000)}},
        {{"XXX", "X.X", "XX.", "X.X", "X.X"}, {rgb(0xDD00DD), rgb(0xFF88FF), rgb(0x770077)}},
        {{"XXX", "X.X", "XXX", "X.X", "X.X"}, {rgb(0x0000EE), rgb(0x6688FF), rgb(0x000077)}},
        {{"X.X", "X.X", "X.X", "X.X", ".X."}, {rgb(0x00AA00), rgb(0x66EE66), rgb(0x005500)}},
        {{"XXX", ".X.", ".X.", ".X.", "XXX"}, {rgb(0xEEDD00), rgb(0xFFFF88), rgb(0x887700)}},
        {{"XXX", ".X.", ".X.", ".X.", ".X."}, {rgb(0xFF8800), rgb(0xFFCC66), rgb(0x994400)}},
        {{"XXX", ".X.", ".X.", ".X.", "XXX"}, {rgb(0x996633), rgb(0xCC9966), rgb(0x553311)}},
        {{"X.X", "X.X", ".X.", "X.X", "X.X"}, {rgb(0x999999), rgb(0xDDDDDD), rgb(0x555555)}},
    };
    const SquareStyle square{4, {"LLF", "LFF", "FFS"}};
    constexpr int letterWidth = 3 * 4 + 1;
    constexpr int gap = 2;

    // Eight letters of 13 pixels and seven gaps of 2 make 118; five rows of pitch 4 plus the
    // closing outline make 21. A wider table needs a wider picture, since pixels beyond the edge
    // are dropped.
    Picture picture(118, 21, transparent);
    int left = 0;
    for (const Letter& letter : letters) {
        for (int row = 0; row < 5; ++row)
            for (int column = 0; column < 3; ++column)
                if (letter.rows[row][column] == 'X')
                    drawSquare(picture, left + 4 * column, 4 * row, square, letter.colours);
        left += letterWidth + gap;
    }
    return picture;
}

} // namespace gravitix::pictures
