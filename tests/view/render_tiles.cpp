// Writes the tiles as the view draws them into PPM files for palette_check.py:
// for each palette, the piece tiles and the falling specials, each kind with its
// mark, the empty board and a label's text and background.
#include "view/picture.h"
#include "view/tileset.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>

#include <cstdio>
#include <utility>

namespace {

using namespace gravitix;

bool writePpm(const QImage& picture, const QString& path)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB888);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QStringLiteral("P6\n%1 %2\n255\n").arg(image.width()).arg(image.height()).toLatin1());
    for (int y = 0; y < image.height(); ++y)
        file.write(reinterpret_cast<const char*>(image.constScanLine(y)), 3 * image.width());
    return file.error() == QFile::NoError;
}

QImage onePixel(QRgb colour)
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, colour);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bool written = true;
    const std::pair<Palette, const char*> palettes[] = {
        {Palette::design, "design"}, {Palette::colourBlindSafe, "safe"}, {Palette::highContrast, "high-contrast"}};
    TileSet tiles;
    for (const auto& [palette, name] : palettes) {
        const QString prefix = dir + QLatin1Char('/') + QLatin1String(name);
        tiles.setStyle(palette, false);
        for (int t = 0; t <= 14; ++t)
            if (t != tile::empty)
                written &= writePpm(tiles[t].toImage(), prefix + QStringLiteral("-tile%1.ppm").arg(t, 2, 10, QLatin1Char('0')));
        tiles.setStyle(palette, true);
        for (int code = 1; code <= 29; ++code)
            written &= writePpm(tiles(code % 11, CellCode(code)).toImage(),
                                prefix + QStringLiteral("-marks-kind%1.ppm").arg(code, 2, 10, QLatin1Char('0')));
        for (int s = 1; s <= 3; ++s)
            written &= writePpm(tiles[11 + s].toImage(), prefix + QStringLiteral("-marks-kind%1.ppm").arg(29 + s));
    }

    // The empty board is the container panel of the background, behind cell (1, 1).
    const QImage background = picture(QStringLiteral(":/pictures/background.xpm")).toImage();
    written &= writePpm(background.copy(178, 18, tileSize, tileSize), dir + QStringLiteral("/board.ppm"));

    // The score label as the window makes it: its darkest pixel is the text, its lightest the panel.
    QLabel label(QStringLiteral("Game Over"));
    label.setFont(windowFont());
    label.setBackgroundRole(QPalette::Base);
    label.setForegroundRole(QPalette::WindowText);
    label.setAutoFillBackground(true);
    label.resize(90, 16);
    const QImage text = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRgb darkest = 0xffffffff, lightest = 0xff000000;
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x) {
            const QRgb p = text.pixel(x, y);
            if (qGray(p) < qGray(darkest))
                darkest = p;
            if (qGray(p) > qGray(lightest))
                lightest = p;
        }
    written &= writePpm(onePixel(darkest), dir + QStringLiteral("/text.ppm"));
    written &= writePpm(onePixel(lightest), dir + QStringLiteral("/panel.ppm"));
    if (!written) {
        std::fprintf(stderr, "could not write the pictures into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
