#include "view/tileset.h"

#include "view/picture.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>

namespace gravitix {

namespace {

constexpr int pieceTiles = 11;

// A piece tile's five colours.
struct TileColours {
    QRgb outline, spark, light, face, shadow;
};

// The colour-blind safe faces are far apart in lightness and along the blue-yellow
// and red-cyan axes, which the three kinds of colour blindness keep. Their tiles
// have a soft bevel and an outline in a darker shade of the face, so that the
// tile as a whole keeps the face's colour.
constexpr std::array<QRgb, pieceTiles> safeFaces = {
    0xff18a485, 0xffa0a61a, 0xff2a0b07, 0xffc268fd, 0xff564b5a, 0xffffff00,
    0xff07ffc5, 0xff0012d5, 0xffad2c0f, 0xff030129, 0xffd1d5ff,
};

// Dark, strongly saturated faces: each tile stands out at least 3:1 against the white board.
constexpr std::array<QRgb, pieceTiles> highContrastFaces = {
    0xff505050, 0xffc00000, 0xff0000c8, 0xff006400, 0xff7800a0, 0xffa04800,
    0xff005f73, 0xffb0006e, 0xff4a4a00, 0xff3c3cff, 0xff8c2d2d,
};

QRgb mix(QRgb from, QRgb to, double share)
{
    auto channel = [&](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

// The bevel lit from the upper left, worked out from the face.
TileColours coloursFor(Palette palette, QRgb face)
{
    if (palette == Palette::colourBlindSafe)
        return {mix(face, 0xff000000, 0.2), mix(face, 0xffffffff, 0.5), mix(face, 0xffffffff, 0.2), face,
                mix(face, 0xff000000, 0.2)};
    return {0xff000000, mix(face, 0xffffffff, 0.75), mix(face, 0xffffffff, 0.4), face, mix(face, 0xff000000, 0.4)};
}

// The piece tiles' one layout: an outline, a two-pixel bevel lit from the
// upper left, a 7 x 7 face and two spark pixels.
QImage pieceTile(const TileColours& c)
{
    static constexpr std::array<const char*, tileSize> layout = {
        "KKKKKKKKKKKKK", "KWLLLLLLLLLFK", "KLWLLLLLLLFSK", "KLLFFFFFFFSSK", "KLLFFFFFFFSSK",
        "KLLFFFFFFFSSK", "KLLFFFFFFFSSK", "KLLFFFFFFFSSK", "KLLFFFFFFFSSK", "KLLFFFFFFFSSK",
        "KLFSSSSSSSSSK", "KFSSSSSSSSSSK", "KKKKKKKKKKKKK"};
    QImage image(tileSize, tileSize, QImage::Format_RGB32);
    for (int y = 0; y < tileSize; ++y)
        for (int x = 0; x < tileSize; ++x) {
            QRgb colour = c.outline;
            switch (layout[static_cast<std::size_t>(y)][x]) {
            case 'W': colour = c.spark; break;
            case 'L': colour = c.light; break;
            case 'F': colour = c.face; break;
            case 'S': colour = c.shadow; break;
            default: break;
            }
            image.setPixel(x, y, colour);
        }
    return image;
}

// Black on a light face, white on a dark one.
QRgb inkFor(const QImage& tile)
{
    return qGray(tile.pixel(tileSize / 2, tileSize / 2)) >= 110 ? 0xff000000 : 0xffffffff;
}

// The kind's shape as it enters, two pixels a square, centred inside the outline.
void markKind(QImage& tile, PieceKind kind)
{
    const std::vector<Cell> shape = kindShape(kind);
    int width = 0, height = 0;
    for (const Cell& c : shape) {
        width = std::max(width, c.column + 1);
        height = std::max(height, c.row + 1);
    }
    const int inside = tileSize - 2;
    const int x0 = 1 + (inside - 2 * width) / 2;
    const int y0 = 1 + (inside - 2 * height) / 2;
    const QRgb ink = inkFor(tile);
    for (const Cell& c : shape)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                tile.setPixel(x0 + 2 * c.column + dx, y0 + 2 * c.row + dy, ink);
}

// Two rows of ripples.
void markWater(QImage& tile)
{
    const QRgb ink = inkFor(tile);
    for (int x = 2; x <= tileSize - 3; ++x) {
        tile.setPixel(x, 4 + x % 2, ink);
        tile.setPixel(x, 7 + x % 2, ink);
    }
}

// The special blocks' pictures on a mid-grey ground instead of white, so that they
// stand out from the white board as strongly as the pieces do; their black shapes
// still stand out from the grey.
QPixmap onGrey(const QPixmap& special)
{
    QImage image = special.toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == 0xffffffff)
                image.setPixel(x, y, 0xff707070);
    return QPixmap::fromImage(image);
}

} // namespace

TileSet::TileSet() { setStyle(Palette::design, false); }

void TileSet::setStyle(Palette palette, bool kindMarks)
{
    shownPalette = palette;
    marksShown = kindMarks;
    for (int t = 0; t < tile::count; ++t) {
        auto& shown = pictures[static_cast<std::size_t>(t)];
        if (t == tile::empty)
            continue;
        if (t < pieceTiles && palette != Palette::design) {
            const auto& faces = palette == Palette::colourBlindSafe ? safeFaces : highContrastFaces;
            shown = QPixmap::fromImage(pieceTile(coloursFor(palette, faces[static_cast<std::size_t>(t)])));
        } else {
            shown = picture(QStringLiteral(":/tiles/tile%1.xpm").arg(t, 2, 10, QLatin1Char('0')));
            if (palette == Palette::highContrast && t > tile::empty && t < tile::highlight)
                shown = onGrey(shown);
        }
    }
    for (int code = 1; code <= waterCode; ++code) {
        auto& shown = marked[static_cast<std::size_t>(code)];
        if (!kindMarks) {
            shown = QPixmap();
            continue;
        }
        QImage tile = pictures[static_cast<std::size_t>(code % pieceTiles)].toImage().convertToFormat(QImage::Format_RGB32);
        if (code == waterCode)
            markWater(tile);
        else
            markKind(tile, PieceKind(code));
        shown = QPixmap::fromImage(tile);
    }
}

const QPixmap& TileSet::operator()(int tile, CellCode code) const
{
    if (marksShown && tile < pieceTiles && code >= 1 && code <= waterCode)
        return marked[static_cast<std::size_t>(code)];
    return pictures[static_cast<std::size_t>(tile)];
}

} // namespace gravitix
