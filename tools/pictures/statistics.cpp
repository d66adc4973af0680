/*
 * Draws the statistics panel: a double frame, two columns of pictograms, the special tiles below
 * the right column, and a sigma under a rule. makeStatistics picks column and row for each
 * picture, and the band helpers turn a row into a pixel position, so pictograms and tiles share
 * one vertical grid. The sixteen bands cover y 10 to 233, just above the rule at 235.
 */
#include "engine/catalogue.h"
#include "tools/pictures/pictures.h"

#include <algorithm>
#include <array>

namespace gravitix::pictures {

namespace {

constexpr int width = 146;
constexpr int height = 261;
constexpr int leftCentre = 19;
constexpr int rightCentre = 89;
constexpr int kindsInLeftColumn = 16;

// Face and light colour by kind mod 11; the pictograms have no shadow.
constexpr std::array<Bevel, 11> pictogramColours = {{
    {rgb(0x555555), rgb(0xBBBBBB), 0},
    {rgb(0x9900FF), rgb(0xFF66FF), 0},
    {rgb(0x0000DD), rgb(0x66CCFF), 0},
    {rgb(0xFF6600), rgb(0xFFCC66), 0},
    {rgb(0x007700), rgb(0x66FF66), 0},
    {rgb(0x0099CC), rgb(0xCCFFFF), 0},
    {rgb(0xCC6600), rgb(0xFF9933), 0},
    {rgb(0xCCCC00), rgb(0xFFFF33), 0},
    {rgb(0x00EE00), rgb(0x99FF66), 0},
    {rgb(0xFF33FF), rgb(0xFFCCFF), 0},
    {rgb(0x880000), rgb(0xCC6600), 0},
}};

const SquareStyle pictogramSquare{4, {"LLF", "LFF", "FFF"}};

// Row 1-16 of either column takes a 14-pixel band; a picture of odd height
// leaves its spare pixel row below it.
int bandTop(int row) { return 14 * row - 4; }
// A pictogram two squares high is 9 pixels tall: in row 1 the band starts at 10, (14 - 9) / 2 is
// 2, so it starts at 12 with two spare rows above and three below.
int topInBand(int row, int pictureHeight) { return bandTop(row) + (14 - pictureHeight) / 2; }

void drawPictogram(Picture& picture, PieceKind kind, int centre, int row)
{
    const CatalogueEntry& entry = PieceCatalogue[kind];
    // The cells in use start at index 1. There must be at least one, since the extremes found
    // below are dereferenced.
    const auto first = entry.entries.begin() + 1;
    const auto last = first + entry.cellCount;
    const auto [minColumn, maxColumn] =
        std::minmax_element(first, last, [](const Cell& a, const Cell& b) { return a.column < b.column; });
    const auto [minRow, maxRow] =
        std::minmax_element(first, last, [](const Cell& a, const Cell& b) { return a.row < b.row; });
    const int columns = maxColumn->column - minColumn->column + 1;
    const int rows = maxRow->row - minRow->row + 1;
    // Centring uses the piece's bounding box, not its catalogue coordinates: four columns around
    // centre 19 start at 11, three at 13. Subtracting the minimum column and row below moves the
    // box's corner to left and top.
    const int left = centre - 2 * columns;
    const int top = topInBand(row, 4 * rows + 1);
    for (auto cell = first; cell != last; ++cell)
        drawSquare(picture, left + 4 * (cell->column - minColumn->column), top + 4 * (cell->row - minRow->row),
                   pictogramSquare, pictogramColours[kind % 11]);
}

void drawSigma(Picture& picture)
{
    static const char* const rows[] = {
        "XXXXXXX",
        "XX....X",
        ".XX....",
        "..XX...",
        "...XX..",
        "..XX...",
        ".XX....",
        "XX....X",
        "XXXXXXX",
    };
    constexpr Colour red = rgb(0xEE0000);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 7; ++x)
            if (rows[y][x] == 'X')
                picture.set(84 + x, 239 + y, red);
}

// All four edges are inclusive, which is why callers pass width - 1 and height - 1.
void drawRectangle(Picture& picture, int left, int top, int right, int bottom)
{
    picture.fill(left, top, right, top, black);
    picture.fill(left, bottom, right, bottom, black);
    picture.fill(left, top, left, bottom, black);
    picture.fill(right, top, right, bottom, black);
}

} // namespace

Picture makeStatistics(const Picture& bombTile, const Picture& weightTile, const Picture& waterBagTile)
{
    Picture picture(width, height, white);
    drawRectangle(picture, 0, 0, width - 1, height - 1);
    drawRectangle(picture, 2, 2, width - 3, height - 3);

    // The kind doubles as its row in the left column; kind 17 restarts at row 1 on the right.
    for (PieceKind kind = 1; kind <= kindCount; ++kind) {
        if (kind <= kindsInLeftColumn)
            drawPictogram(picture, kind, leftCentre, kind);
        else
            drawPictogram(picture, kind, rightCentre, kind - kindsInLeftColumn);
    }
    const Picture* specials[] = {&bombTile, &weightTile, &waterBagTile};
    // The first free row after the last kind on the right, so the tiles move down if kinds are
    // added.
    int row = kindCount - kindsInLeftColumn + 1;
    for (const Picture* tile : specials) {
        picture.paste(*tile, rightCentre - tile->width() / 2, topInBand(row, tile->height()));
        ++row;
    }

    picture.fill(6, 235, 138, 235, black);
    drawSigma(picture);
    return picture;
}

} // namespace gravitix::pictures
