/*
 * Holds the background, statistics, icon and logo pictures to written-out sizes, coordinates and
 * colours, so a redrawn picture fails at the pixel that moved. Each test loads its own copies and
 * shares no state with the others, so they run in any order. Sparse points go through
 * expectSamples, while the pictogram tests let extentInBand find a drawing and then compare its
 * box or collect the colours inside it. A picture that cannot be loaded is recorded as a failure
 * but does not end the test by itself.
 */
#include "tests/assets/picture_support.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace gravitix::test {
namespace {

// Both constants are in the 0xRRGGBB form that colourAt returns. A see-through pixel reads as -1
// and so equals neither.
constexpr long long black = 0x000000;
constexpr long long white = 0xFFFFFF;

TEST(Pictures, HaveTheirWindowSizes)
{
    struct Case {
        const char* path;
        int width, height;
    };
    // The coordinates in the tests below rest on these sizes: 511,321 is the last pixel of the 512
    // by 322 background. A picture of another size needs those coordinates changed too.
    const Case cases[] = {
        {":/pictures/background.xpm", 512, 322},
        {":/pictures/stats.xpm", 146, 261},
        {":/pictures/icon.xpm", 32, 32},
        {":/pictures/logo.xpm", 118, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QImage image = loadPicture(c.path);
        EXPECT_EQ(image.width(), c.width);
        EXPECT_EQ(image.height(), c.height);
    }
}

// One expected pixel, with its colour in colourAt's form.
struct Sample {
    int x, y;
    long long colour;
};

// A wrong sample does not stop the rest, so one run lists all that differ. The message carries the
// point because the samples of a call share one source line.
void expectSamples(const QImage& image, const std::vector<Sample>& samples)
{
    for (const Sample& s : samples)
        EXPECT_EQ(colourAt(image, s.x, s.y), s.colour) << "at " << s.x << ',' << s.y;
}

TEST(Background, ContainerPanelHasItsDoubleLine)
{
    // The white inside runs from 178 to 333 and from 18 to 303, both ends included: 156 by 286
    // pixels, or 12 by 22 tiles of 13. The three lines around it are one pixel thick each, so on
    // the left they lie at columns 177, 176 and 175.
    expectSamples(loadPicture(":/pictures/background.xpm"),
                  {
                      // The panel's corners and middle.
                      {178, 18, white}, {333, 18, white}, {178, 303, white}, {333, 303, white}, {255, 160, white},
                      // Inner black line, on every side and at the corners.
                      {177, 17, black}, {334, 17, black}, {177, 304, black}, {334, 304, black},
                      {177, 160, black}, {334, 160, black}, {255, 17, black}, {255, 304, black},
                      // White line.
                      {176, 16, white}, {335, 16, white}, {176, 305, white}, {335, 305, white},
                      {176, 160, white}, {335, 160, white}, {255, 16, white}, {255, 305, white},
                      // Outer black line, and the black field beyond it on the right.
                      {175, 15, black}, {336, 15, black}, {175, 306, black}, {336, 306, black},
                      {175, 160, black}, {336, 160, black}, {255, 15, black}, {255, 306, black},
                      {337, 160, black}, {350, 15, black}, {350, 306, black},
                  });
}

TEST(Background, SidePanelsAreOutlinedBlackThenWhite)
{
    const QImage image = loadPicture(":/pictures/background.xpm");
    // First and last white row of each panel, both included: 41 to 88 is 48 rows, and the other
    // two are as high. The columns are the same for all three, 370 to 460.
    const std::pair<int, int> panels[] = {{41, 88}, {136, 183}, {232, 279}};
    for (const auto& [top, bottom] : panels) {
        SCOPED_TRACE(top);
        const int middle = (top + bottom) / 2;
        // Going outwards from the white inside, one pixel away is black, two is white and three is
        // black again. For the first panel's top that means rows 40, 39 and 38.
        expectSamples(image, {
                                 {370, top, white}, {460, top, white}, {370, bottom, white}, {460, bottom, white},
                                 {415, middle, white},
                                 {369, top - 1, black}, {461, top - 1, black}, {369, bottom + 1, black},
                                 {461, bottom + 1, black}, {369, middle, black}, {461, middle, black},
                                 {415, top - 1, black}, {415, bottom + 1, black},
                                 {368, top - 2, white}, {462, top - 2, white}, {368, bottom + 2, white},
                                 {462, bottom + 2, white}, {368, middle, white}, {462, middle, white},
                                 {415, top - 2, white}, {415, bottom + 2, white},
                                 {367, middle, black}, {463, middle, black}, {415, top - 3, black},
                                 {415, bottom + 3, black},
                             });
    }
    // The field between and around the panels is black.
    expectSamples(image, {{415, 30, black}, {415, 112, black}, {415, 208, black}, {415, 300, black},
                          {490, 160, black}, {511, 0, black}, {511, 321, black}});
}

enum class Hue { Red, Yellow, Blue };

// Sorts a colour by its strongest channel and returns false for what is none of the three, leaving
// hue untouched. Greys, greens and an even mix of red and blue are refused. So is a see-through
// pixel: the low 24 bits of -1 are all set, which reads as white.
bool hueOf(long long colour, Hue& hue)
{
    const int r = static_cast<int>(colour >> 16 & 0xFF);
    const int g = static_cast<int>(colour >> 8 & 0xFF);
    const int b = static_cast<int>(colour & 0xFF);
    // Yellow needs red and green exactly equal: 0x999900 is yellow, but 0xFF9900 falls through to
    // red. Demanding less blue keeps greys such as 0x888888 out.
    if (r > 0 && r == g && b < r) {
        hue = Hue::Yellow;
        return true;
    }
    if (r > g && r > b) {
        hue = Hue::Red;
        return true;
    }
    if (b > r && b > g) {
        hue = Hue::Blue;
        return true;
    }
    return false;
}

TEST(Background, SwirlIsRedYellowAndBlueShadesOnBlack)
{
    const QImage image = loadPicture(":/pictures/background.xpm");
    // Sets keep distinct shades, so a large area of one flat colour still counts as one.
    std::map<Hue, std::set<long long>> shades;
    for (int y = 0; y < 322; ++y) {
        // Column 174 is the last before the container panel's outer black line at 175.
        for (int x = 0; x <= 174; ++x) {
            const long long colour = colourAt(image, x, y);
            if (colour == black)
                continue;
            Hue hue{};
            // Stops at the first foreign colour instead of reporting thousands of pixels. The
            // stream goes back to decimal after the colour so that the coordinates read normally.
            ASSERT_TRUE(hueOf(colour, hue)) << "colour " << std::hex << colour << " at " << std::dec << x << ',' << y;
            shades[hue].insert(colour);
        }
    }
    // Each comma is dithered from several shades of its colour.
    for (Hue hue : {Hue::Red, Hue::Yellow, Hue::Blue})
        EXPECT_GE(shades[hue].size(), 4u) << static_cast<int>(hue);

    // Its arms reach into the black strips above and below the container panel.
    int above = 0;
    int below = 0;
    // Covers the panel's width with its frame, columns 175 to 336. The strips are rows 0 to 14 and
    // 307 to 321, just outside the outer black lines at rows 15 and 306.
    for (int x = 175; x < 337; ++x) {
        for (int y = 0; y < 15; ++y)
            above += colourAt(image, x, y) != black;
        for (int y = 307; y < 322; ++y)
            below += colourAt(image, x, y) != black;
    }
    // One pixel that is not black is enough in each strip, and its hue is not checked here.
    EXPECT_GT(above, 0);
    EXPECT_GT(below, 0);
}

TEST(Statistics, FrameIsADoubleLine)
{
    const QImage image = loadPicture(":/pictures/stats.xpm");
    // Walks down the left and right sides together. Each line inwards starts and ends one row
    // later and earlier than the one outside it: at row 0, column 1 still belongs to the outer
    // black line, so white is expected from row 1 to 259.
    for (int y = 0; y <= 260; ++y) {
        EXPECT_EQ(colourAt(image, 0, y), black) << y;
        EXPECT_EQ(colourAt(image, 145, y), black) << y;
        if (y >= 1 && y <= 259) {
            EXPECT_EQ(colourAt(image, 1, y), white) << y;
            EXPECT_EQ(colourAt(image, 144, y), white) << y;
        }
        if (y >= 2 && y <= 258) {
            EXPECT_EQ(colourAt(image, 2, y), black) << y;
            EXPECT_EQ(colourAt(image, 143, y), black) << y;
        }
    }
    for (int x = 0; x <= 145; ++x) {
        EXPECT_EQ(colourAt(image, x, 0), black) << x;
        EXPECT_EQ(colourAt(image, x, 260), black) << x;
    }
    // Columns 0, 1, 144 and 145 are left out because the loop over the rows has already settled
    // them. Row 2 is black here, but at column 1 it is white.
    for (int x = 2; x <= 143; ++x) {
        EXPECT_EQ(colourAt(image, x, 1), white) << x;
        EXPECT_EQ(colourAt(image, x, 2), black) << x;
        EXPECT_EQ(colourAt(image, x, 258), black) << x;
        EXPECT_EQ(colourAt(image, x, 259), white) << x;
    }
    // The inside is white right at its four corners, so the frame is three pixels thick there and
    // no more.
    expectSamples(image, {{3, 3, white}, {142, 3, white}, {3, 257, white}, {142, 257, white}});
}

TEST(Statistics, SeparatorAndSigmaMarkTheTotal)
{
    // The separator is row 235 from column 6 to 138. It stops short of the frame, with three white
    // columns on its left and four on its right.
    const QImage image = loadPicture(":/pictures/stats.xpm");
    for (int x = 3; x <= 142; ++x)
        EXPECT_EQ(colourAt(image, x, 235), x >= 6 && x <= 138 ? black : white) << x;
    int red = 0;
    // Takes in the whole inside below the separator, down to the last row before the frame's black
    // line at 258. A stray pixel anywhere in it fails, not just one near the sigma.
    for (int y = 236; y <= 257; ++y) {
        for (int x = 3; x <= 142; ++x) {
            const long long colour = colourAt(image, x, y);
            if (colour == white)
                continue;
            EXPECT_EQ(colour, 0xEE0000) << x << ',' << y;
            EXPECT_TRUE(x >= 84 && x <= 90 && y >= 239 && y <= 247) << x << ',' << y;
            ++red;
        }
    }
    // The box is 7 by 9, so at most 63 pixels can be red. The lower limit rules out a sigma that
    // is missing or just a few dots.
    EXPECT_GT(red, 20);
    // The sigma spans its whole box.
    expectSamples(image, {{84, 239, 0xEE0000}, {90, 239, 0xEE0000}, {84, 247, 0xEE0000}, {90, 247, 0xEE0000}});
}

TEST(Statistics, PictogramIsDrawnInFourPixelSquares)
{
    // Kind 7 (X.. over XXX) in row 7 of the left column: K black, L light, F face.
    const char* const drawing[] = {
        "...............",
        ".KKKKK.........",
        ".KLLFK.........",
        ".KLFFK.........",
        ".KFFFK.........",
        ".KKKKKKKKKKKKK.",
        ".KLLFKLLFKLLFK.",
        ".KLFFKLFFKLFFK.",
        ".KFFFKFFFKFFFK.",
        ".KKKKKKKKKKKKK.",
        "...............",
    };
    const QImage image = loadPicture(":/pictures/stats.xpm");
    // Row 7's band starts at 14 * 7 - 4 = 94 and the drawing one row below it. Neighbouring
    // squares share an outline, so three across take 3 * 4 + 1 = 13 pixels. With a white margin on
    // each side the drawing spans columns 12 to 26, around column 19.
    const int left = 12;
    const int top = 95;
    for (int y = 0; y < 11; ++y) {
        for (int x = 0; x < 15; ++x) {
            const char key = drawing[y][x];
            const long long want = key == 'K' ? black : key == 'L' ? 0xFFFF33 : key == 'F' ? 0xCCCC00 : white;
            EXPECT_EQ(colourAt(image, left + x, top + y), want) << left + x << ',' << top + y;
        }
    }
}

// All four edges belong to the box, so a single pixel has left equal to right and top equal to
// bottom.
struct Box {
    int left, top, right, bottom;
    friend bool operator==(const Box&, const Box&) = default;
};

// GoogleTest finds this operator when a comparison of boxes fails and prints the edges instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << '(' << box.left << ',' << box.top << ")-(" << box.right << ',' << box.bottom << ')';
}

// The extent of everything that is not white in one row's band of one column.
Box extentInBand(const QImage& image, int row, bool rightColumn)
{
    // Starts inside out so that the first coloured pixel sets all four edges. An entirely white
    // band returns this value unchanged; it matches no real box, and loops from its top to its
    // bottom do not run.
    Box box{1000, 1000, -1, -1};
    // The inside of the frame is split into two columns of 70 pixels, 3 to 72 and 73 to 142.
    const int firstX = rightColumn ? 73 : 3;
    // Bands are 14 rows high and touch without overlapping: row 1 covers 10 to 23, row 2 covers 24
    // to 37. Row 16 ends at 233, above the separator.
    for (int y = 14 * row - 4; y <= 14 * row + 9; ++y) {
        for (int x = firstX; x < firstX + 70; ++x) {
            if (colourAt(image, x, y) == white)
                continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST(Statistics, PictogramsAreCentredInTheirBands)
{
    struct Case {
        int kind;
        Box box;
    };
    // Centred on column 19 or 89; an odd height leaves its spare row below.
    const Case cases[] = {
        {1, {17, 14, 21, 18}},   {2, {15, 28, 23, 32}},   {4, {15, 54, 23, 62}},
        {5, {11, 70, 27, 74}},   {12, {9, 168, 29, 172}}, {13, {11, 180, 27, 188}},
        {17, {83, 12, 95, 20}},  {22, {83, 80, 95, 92}},  {29, {83, 178, 95, 190}},
    };
    const QImage image = loadPicture(":/pictures/stats.xpm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Kinds up to 16 stand in the left column at their own number. Later ones start again at
        // the top of the right column, so kind 29 is in its row 13.
        const bool right = c.kind > 16;
        EXPECT_EQ(extentInBand(image, right ? c.kind - 16 : c.kind, right), c.box);
    }
}

TEST(Statistics, PictogramColoursFollowTheKind)
{
    struct Case {
        int kind;
        long long face, light;
    };
    // The last three entries repeat earlier pairs: kind 12 has the colours of kind 1, kind 22
    // those of kind 11 and kind 29 those of kind 7.
    const Case cases[] = {
        {1, 0x9900FF, 0xFF66FF},  {2, 0x0000DD, 0x66CCFF},  {3, 0xFF6600, 0xFFCC66}, {4, 0x007700, 0x66FF66},
        {5, 0x0099CC, 0xCCFFFF},  {6, 0xCC6600, 0xFF9933},  {7, 0xCCCC00, 0xFFFF33}, {8, 0x00EE00, 0x99FF66},
        {9, 0xFF33FF, 0xFFCCFF},  {10, 0x880000, 0xCC6600}, {11, 0x555555, 0xBBBBBB},
        {12, 0x9900FF, 0xFF66FF}, {22, 0x555555, 0xBBBBBB}, {29, 0xCCCC00, 0xFFFF33},
    };
    const QImage image = loadPicture(":/pictures/stats.xpm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const bool right = c.kind > 16;
        const Box box = extentInBand(image, right ? c.kind - 16 : c.kind, right);
        std::set<long long> colours;
        for (int y = box.top; y <= box.bottom; ++y)
            for (int x = box.left; x <= box.right; ++x)
                colours.insert(colourAt(image, x, y));
        // A shape that does not fill its box lets the background show. With white gone, the sets
        // must be equal, so a missing shade fails just as a foreign one does.
        colours.erase(white);
        EXPECT_EQ(colours, (std::set<long long>{black, c.face, c.light}));
    }
}

TEST(Statistics, SpecialBlocksShowTheirBoardTiles)
{
    struct Case {
        // The row counts within the right column, where the tiles take columns 83 to 95.
        int tile, row;
    };
    const QImage image = loadPicture(":/pictures/stats.xpm");
    for (const Case& c : {Case{12, 14}, Case{13, 15}, Case{14, 16}}) {
        SCOPED_TRACE(c.tile);
        const QImage tile = loadPicture(tilePath(c.tile));
        // Tile 12 in row 14 starts at 14 * 14 - 4 = 192 and ends at 204. The band has one row more
        // than the tile, row 205, which must stay white.
        const int top = 14 * c.row - 4;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(colourAt(image, 83 + x, top + y), colourAt(tile, x, y)) << x << ',' << y;
        for (int x = 83; x <= 95; ++x)
            EXPECT_EQ(colourAt(image, x, top + 13), white) << x;
    }
}

TEST(Icon, ColouredRimAroundAGreyMiddleWithCutCorners)
{
    const QImage icon = loadPicture(":/pictures/icon.xpm");
    // Corners are see-through.
    for (const auto& [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}, {3, 3}, {28, 3}, {3, 28}, {28, 28}})
        EXPECT_EQ(qAlpha(icon.pixel(x, y)), 0) << x << ',' << y;
    struct Case {
        const char* where;
        int x, y;
        // Whether each channel is above 0x80 at that point. Red and green together make the top
        // yellow.
        bool red, green, blue;
    };
    // Sampled on the face of a square on each side.
    const Case cases[] = {
        {"top", 13, 3, true, true, false},
        {"left", 3, 13, true, false, false},
        {"right", 28, 13, false, true, false},
        {"bottom", 13, 28, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const QRgb pixel = icon.pixel(c.x, c.y);
        EXPECT_EQ(qRed(pixel) > 0x80, c.red);
        EXPECT_EQ(qGreen(pixel) > 0x80, c.green);
        EXPECT_EQ(qBlue(pixel) > 0x80, c.blue);
    }
    // Equal channels make a grey, and the lower limit on them keeps a black outline pixel from
    // passing as one.
    const QRgb middle = icon.pixel(13, 13);
    EXPECT_EQ(qRed(middle), qGreen(middle));
    EXPECT_EQ(qGreen(middle), qBlue(middle));
    EXPECT_GT(qRed(middle), 0x40);
}

TEST(Logo, EightLettersInTheirColoursLeftToRight)
{
    const QImage logo = loadPicture(":/pictures/logo.xpm");
    // Letters are separated by fully transparent columns.
    std::vector<std::pair<int, int>> letters;
    for (int x = 0; x < logo.width(); ++x) {
        bool empty = true;
        for (int y = 0; y < logo.height(); ++y)
            empty = empty && qAlpha(logo.pixel(x, y)) == 0;
        if (empty)
            continue;
        // A new letter begins after a gap. If the last one ended at column 12 and column 13 is
        // empty, then at column 14 the stored end is not 13 and a new pair is pushed; otherwise
        // the current letter grows by one column.
        if (letters.empty() || letters.back().second != x - 1)
            letters.push_back({x, x});
        else
            letters.back().second = x;
    }
    // Must end the test on a wrong count, since the loop below reads eight letters by index.
    ASSERT_EQ(letters.size(), 8u);

    struct Want {
        const char* name;
        // Both ends are allowed. Red lies around 0 degrees, so its range runs past 360 instead of
        // being split in two.
        int hueLow, hueHigh; // Degrees; -1 for grey.
        int valueLow, valueHigh;
    };
    const Want wants[] = {
        {"red", 350, 370, 0xC0, 0xFF},   {"magenta", 290, 310, 0xC0, 0xFF}, {"blue", 230, 250, 0xC0, 0xFF},
        {"green", 110, 130, 0x80, 0xFF}, {"yellow", 50, 65, 0xC0, 0xFF},    {"orange", 25, 40, 0xE0, 0xFF},
        {"brown", 20, 40, 0x60, 0xB0},   {"grey", -1, -1, 0x80, 0xC0},
    };
    for (std::size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(wants[i].name);
        // The commonest colour of a letter is its face.
        std::map<QRgb, int> counts;
        // Black is left out with the see-through pixels; otherwise a letter's black pixels could
        // outnumber its face.
        for (int y = 0; y < logo.height(); ++y)
            for (int x = letters[i].first; x <= letters[i].second; ++x)
                if (qAlpha(logo.pixel(x, y)) != 0 && (logo.pixel(x, y) & 0xFFFFFF) != 0)
                    ++counts[logo.pixel(x, y)];
        ASSERT_FALSE(counts.empty());
        auto face = counts.begin();
        // On a tie the lower colour value wins, as the map is sorted and a later colour needs a
        // strictly higher count.
        for (auto it = counts.begin(); it != counts.end(); ++it)
            if (it->second > face->second)
                face = it;
        const QColor colour(face->first);
        int hue = colour.hsvHue();
        // Lifts a red just above 0 into its range: 5 becomes 365, which lies between 350 and 370.
        // Grey has no hue and reads as -1, so it is left alone.
        if (hue >= 0 && hue < 20 && wants[i].hueLow > 300)
            hue += 360;
        EXPECT_GE(hue, wants[i].hueLow);
        EXPECT_LE(hue, wants[i].hueHigh);
        EXPECT_GE(colour.value(), wants[i].valueLow);
        EXPECT_LE(colour.value(), wants[i].valueHigh);
    }
}

} // namespace
} // namespace gravitix::test
