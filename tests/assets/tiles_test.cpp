/*
 * Checks the 13 by 13 board tiles pixel by pixel, from their sizes down to the shape of single
 * drawings. Tiles whose design is fixed are compared with a layout or a rule for each pixel, the
 * others by their set of colours and a few telling features. The tests share nothing but the path
 * and colour helpers, and each loads the tiles it needs.
 */
#include "tests/assets/picture_support.h"

#include <QFile>

#include <functional>
#include <set>
#include <vector>

namespace gravitix::test {
namespace {

// Same form as colourAt's results, where a see-through pixel is -1. Comparing with white therefore
// also catches a background that was left transparent.
constexpr long long black = 0x000000;
constexpr long long white = 0xFFFFFF;

TEST(Tiles, EveryTileIs13By13AndTile11HasNoPicture)
{
    for (int tile = 0; tile <= 26; ++tile) {
        SCOPED_TRACE(tile);
        // Asks for the file instead of loading it, because loadPicture would record the missing
        // picture as a failure.
        if (tile == 11) {
            EXPECT_FALSE(QFile::exists(tilePath(tile)));
            continue;
        }
        const QImage image = loadPicture(tilePath(tile));
        EXPECT_EQ(image.width(), 13);
        EXPECT_EQ(image.height(), 13);
    }
}

TEST(Tiles, PieceTilesShareTheBevelLayoutInTheirOwnColours)
{
    // K black, W spark, L light, F face, S shadow.
    const char* const layout[13] = {
        "KKKKKKKKKKKKK",
        "KWLLLLLLLLLFK",
        "KLWLLLLLLLFSK",
        "KLLFFFFFFFSSK",
        "KLLFFFFFFFSSK",
        "KLLFFFFFFFSSK",
        "KLLFFFFFFFSSK",
        "KLLFFFFFFFSSK",
        "KLLFFFFFFFSSK",
        "KLLFFFFFFFSSK",
        "KLFSSSSSSSSSK",
        "KFSSSSSSSSSSK",
        "KKKKKKKKKKKKK",
    };
    struct Case {
        int tile;
        // The four colours that stand for F, L, S and W in the layout; black is common to all
        // these tiles. Tiles 3 and 10 have the same face and differ in the other three.
        long long face, light, shadow, spark;
    };
    const Case cases[] = {
        {0, 0x888888, 0xCCCCCC, 0x444444, 0xFFFFFF},  {1, 0x993366, 0xCC6699, 0x330033, 0xFFCCCC},
        {2, 0x333399, 0x6666CC, 0x222222, 0xCCCCFF},  {3, 0x993333, 0xCC6666, 0x440000, 0xFFCCCC},
        {4, 0x339933, 0x66CC66, 0x222222, 0xCCFFCC},  {5, 0x336699, 0x3399CC, 0x003333, 0x99FFFF},
        {6, 0x996633, 0xCC9966, 0x333333, 0xFFFFCC},  {7, 0x999900, 0xCCCC00, 0x333300, 0xFFFF99},
        {8, 0x339900, 0x66CC33, 0x004400, 0xCCFF99},  {9, 0x663399, 0x9966CC, 0x330033, 0xFFCCFF},
        {10, 0x993333, 0xCC6633, 0x333300, 0xFFCC99},
    };
    for (const Case& c : cases) {
        const QImage image = loadPicture(tilePath(c.tile));
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 13; ++x) {
                const char key = layout[y][x];
                // The last branch takes whatever is not K, W, L or F as shadow, so a mistyped
                // letter in the layout would be read as S.
                const long long want = key == 'K'   ? black
                                       : key == 'W' ? c.spark
                                       : key == 'L' ? c.light
                                       : key == 'F' ? c.face
                                                    : c.shadow;
                // The first wrong pixel ends the whole test, so later tiles are not looked at
                // until it is right.
                ASSERT_EQ(colourAt(image, x, y), want) << "tile " << c.tile << " at " << x << ',' << y;
            }
        }
    }
}

TEST(Tiles, HighlightAndFrameTilesAreBlackExactlyWhereDrawn)
{
    using Black = std::function<bool(int x, int y)>;
    struct Case {
        int tile;
        // Says where the tile is black; elsewhere it must be white.
        Black isBlack;
    };
    // Tiles 19 to 22 carry two black lines with a white one between, along the right, left, top
    // and bottom edge in turn. Tiles 23 to 26 are corners that continue those lines: the row 10 of
    // tile 23 runs on into tile 22 at its right, its column 10 into tile 19 below.
    const Case cases[] = {
        {18, [](int, int) { return true; }},
        {19, [](int x, int) { return x == 10 || x == 12; }},
        {20, [](int x, int) { return x == 0 || x == 2; }},
        {21, [](int, int y) { return y == 0 || y == 2; }},
        {22, [](int, int y) { return y == 10 || y == 12; }},
        {23, [](int x, int y) { return (y == 10 && x >= 10) || (x == 10 && y >= 10) || (x == 12 && y == 12); }},
        {24, [](int x, int y) { return (y == 10 && x <= 2) || (x == 2 && y >= 10) || (x == 0 && y == 12); }},
        {25, [](int x, int y) { return (y == 2 && x >= 10) || (x == 10 && y <= 2) || (x == 12 && y == 0); }},
        {26, [](int x, int y) { return (y == 2 && x <= 2) || (x == 2 && y <= 2) || (x == 0 && y == 0); }},
    };
    for (const Case& c : cases) {
        const QImage image = loadPicture(tilePath(c.tile));
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(colourAt(image, x, y), c.isBlack(x, y) ? black : white)
                    << "tile " << c.tile << " at " << x << ',' << y;
    }
}

TEST(Tiles, SpecialTilesUseOnlyTheirOwnPalette)
{
    struct Case {
        int tile;
        // The complete set of colours. As see-through pixels count as -1 and no set holds that,
        // these tiles must be fully drawn.
        std::set<long long> palette;
    };
    const Case cases[] = {
        {12, {white, black, 0x444444, 0x888888, 0xBBBBBB, 0x660000, 0xFF0000}},
        {13, {white, black, 0x555555, 0x888888, 0xBBBBBB}},
        {14, {white, black, 0x0099FF, 0x99FFFF, 0x0000DD}},
        {15, {white, 0xFFFF99, 0xFFFF00, 0xFF9900, 0xFF3300, 0xEE0000, 0xFF99FF}},
        {16, {white, black}},
        {17, {white, black, 0x99FFFF, 0xCCFFFF, 0x0099FF, 0x33CCFF, 0x0000DD, 0x0033FF, 0x000077}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        // Each tile shows every colour it is described with.
        EXPECT_EQ(coloursOf(loadPicture(tilePath(c.tile))), c.palette);
    }
}

TEST(Tiles, WeightStandsOnItsFullWidthWithAHoleInItsHandle)
{
    const QImage weight = loadPicture(tilePath(13));
    for (int y : {11, 12})
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(colourAt(weight, x, y), black) << x << ',' << y;
    // Row 1 of the handle: black, then the white hole, then black again.
    std::vector<long long> row;
    for (int x = 0; x < 13; ++x)
        if (row.empty() || row.back() != colourAt(weight, x, 1))
            row.push_back(colourAt(weight, x, 1));
    EXPECT_EQ(row, (std::vector<long long>{white, black, white, black, white}));
}

TEST(Tiles, GhostWeightIsADottedWeight)
{
    const QImage weight = loadPicture(tilePath(13));
    const QImage ghost = loadPicture(tilePath(16));
    int dots = 0;
    int weightPixels = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            // Counts whatever is not white, greys included, since the ghost covers the weight's
            // whole shape and not just its black parts.
            weightPixels += colourAt(weight, x, y) != white;
            if (colourAt(ghost, x, y) != black)
                continue;
            ++dots;
            EXPECT_NE(colourAt(weight, x, y), white) << "dot outside the weight at " << x << ',' << y;
            // Looking right and down is enough to keep dots from touching along a side, because a
            // neighbour to the left or above has already made the same check. The bound keeps the
            // read inside the tile.
            if (x + 1 < 13) {
                EXPECT_NE(colourAt(ghost, x + 1, y), black) << x << ',' << y;
            }
            if (y + 1 < 13) {
                EXPECT_NE(colourAt(ghost, x, y + 1), black) << x << ',' << y;
            }
        }
    }
    // A chequer over the weight covers about half of it.
    EXPECT_GE(2 * dots, weightPixels - 13);
    // Twice the dots may miss the weight's pixel count by 13, one tile row. A weight of 100 pixels
    // would allow 44 to 56 dots.
    EXPECT_LE(2 * dots, weightPixels + 13);
}

TEST(Tiles, BombBodySitsLowerLeftWithFourSparksTopRight)
{
    const QImage bomb = loadPicture(tilePath(12));
    EXPECT_EQ(colourAt(bomb, 4, 8), black);
    int sparks = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            const long long colour = colourAt(bomb, x, y);
            // The body's box is the lower left 9 by 9 pixels. Its colours are not checked here,
            // apart from bright red, which belongs to the sparks in the upper right 4 by 4.
            const bool inBody = y >= 4 && x <= 8;
            if (colour == 0xFF0000) {
                ++sparks;
                EXPECT_TRUE(x >= 9 && y <= 3) << "spark at " << x << ',' << y;
            } else if (!inBody) {
                // Only the fuse and its tip leave the body's box.
                EXPECT_TRUE(colour == white || colour == black || colour == 0x660000) << x << ',' << y;
            }
        }
    }
    EXPECT_EQ(sparks, 4);
}

TEST(Tiles, WaterHasABlackBorderAndAWhiteTopLeftInnerPixel)
{
    const QImage water = loadPicture(tilePath(17));
    // Walks the four edges at once, so the corners are read twice.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(colourAt(water, i, 0), black);
        EXPECT_EQ(colourAt(water, i, 12), black);
        EXPECT_EQ(colourAt(water, 0, i), black);
        EXPECT_EQ(colourAt(water, 12, i), black);
    }
    EXPECT_EQ(colourAt(water, 1, 1), white);
    // Light towards the upper left, dark towards the lower right.
    EXPECT_GE(qGreen(water.pixel(2, 2)), 0xCC);
    // Green tells the tile's blues apart: 0x33CCFF has 0xCC of it, while 0x0033FF has 0x33 and
    // 0x0000DD none. The limits leave the middle shade 0x0099FF out at both ends.
    EXPECT_LE(qGreen(water.pixel(11, 11)), 0x33);
    EXPECT_LE(qGreen(water.pixel(11, 1)), 0x33);
    EXPECT_LE(qGreen(water.pixel(1, 11)), 0x33);
}

} // namespace
} // namespace gravitix::test
