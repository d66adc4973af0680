#include "tests/assets/picture_support.h"

#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace gravitix::test {
namespace {

QImage desktopIcon(int size)
{
    return loadPicture(QStringLiteral(GRAVITIX_PICTURE_DIR "/icon-%1.png").arg(size));
}

// The opaque pixels' bounding box.
QRect opaqueArea(const QImage& image)
{
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (colourAt(image, x, y) != -1)
                area |= QRect(x, y, 1, 1);
    return area;
}

TEST(DesktopIcons, AreTheProgramIconAtEverySize)
{
    struct Case {
        int size;
        int factor; // 0: no whole factor reaches the size, so the icon is drawn anew
    };
    const Case cases[] = {{16, 0}, {24, 0}, {32, 1}, {48, 0}, {64, 2}, {128, 4}, {256, 8}};
    const QImage icon = loadPicture(QStringLiteral(":/pictures/icon.xpm"));
    ASSERT_EQ(icon.size(), QSize(32, 32));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const QImage png = desktopIcon(c.size);
        ASSERT_EQ(png.size(), QSize(c.size, c.size));
        if (c.factor != 0) {
            // Every pixel of the icon as a block of the factor's size: sharp, not blurred.
            for (int y = 0; y < c.size; ++y)
                for (int x = 0; x < c.size; ++x)
                    ASSERT_EQ(colourAt(png, x, y), colourAt(icon, x / c.factor, y / c.factor)) << x << ',' << y;
            continue;
        }
        // Drawn anew: only the icon's own colours, nothing blended, with every
        // square's face colour; the cut corners see-through, the cluster in the middle.
        const std::set<long long> colours = coloursOf(png);
        const std::set<long long> iconColours = coloursOf(icon);
        EXPECT_TRUE(std::includes(iconColours.begin(), iconColours.end(), colours.begin(), colours.end()));
        for (const auto& [x, y] : {std::pair{13, 3}, {3, 13}, {28, 13}, {13, 28}, {13, 13}})
            EXPECT_EQ(colours.count(colourAt(icon, x, y)), 1u) << "the face colour at " << x << ',' << y << " of the icon";
        for (const auto& [x, y] : {std::pair{0, 0}, {c.size - 1, 0}, {0, c.size - 1}, {c.size - 1, c.size - 1}})
            EXPECT_EQ(colourAt(png, x, y), -1) << x << ',' << y;
        const QRect area = opaqueArea(png);
        EXPECT_LE(std::abs(area.left() - (c.size - 1 - area.right())), 1) << "left " << area.left() << ", right " << area.right();
        EXPECT_LE(std::abs(area.top() - (c.size - 1 - area.bottom())), 1) << "top " << area.top() << ", bottom " << area.bottom();
        EXPECT_GE(area.width(), c.size * 3 / 4);
    }
}

// The share of an icon's opaque pixels that are black.
double blackShare(const QImage& image)
{
    int opaque = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const long long colour = colourAt(image, x, y); colour != -1) {
                ++opaque;
                black += colour == 0x000000 ? 1 : 0;
            }
    return opaque == 0 ? 1.0 : double(black) / opaque;
}

// At 16 pixels, outlined squares would keep one pixel of face each and the icon would
// read as a black grid: it must be no darker than the 32-pixel icon it is drawn after.
TEST(DesktopIcons, TheSmallestIsNoDarkerThanTheProgramIcon)
{
    const QImage icon = loadPicture(QStringLiteral(":/pictures/icon.xpm"));
    const double iconShare = blackShare(icon);
    ASSERT_GT(iconShare, 0.0);
    EXPECT_LE(blackShare(desktopIcon(16)), iconShare);
}

// The scalable icon as a desktop draws it: librsvg is what GTK's icon themes use.
TEST(DesktopIcons, ScalableIconIsTheSameDrawing)
{
    if (std::system("command -v rsvg-convert >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "rsvg-convert (librsvg2-bin) is not installed";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    // The sizes drawn by scaling the 32-pixel icon by a whole factor; the
    // others are drawn anew, with squares of their own pitch.
    for (const int size : {32, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QString rendered = work.filePath(QStringLiteral("icon-%1.png").arg(size));
        const QString command = QStringLiteral("rsvg-convert -w %1 -h %1 -o '%2' '%3/icon.svg'")
                                    .arg(size)
                                    .arg(rendered, QStringLiteral(GRAVITIX_PICTURE_DIR));
        ASSERT_EQ(std::system(command.toLocal8Bit().constData()), 0) << command.toStdString();
        const QImage svg = loadPicture(rendered);
        const QImage png = desktopIcon(size);
        ASSERT_EQ(svg.size(), png.size());
        // Every pixel the PNG's colour, opaque or see-through, nothing blended at the edges.
        QStringList differing;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (colourAt(svg, x, y) != colourAt(png, x, y) || qAlpha(svg.pixel(x, y)) % 255 != 0)
                    differing.append(QStringLiteral("%1,%2").arg(x).arg(y));
        EXPECT_TRUE(differing.isEmpty()) << differing.size() << " pixels differ, the first at "
                                         << differing.mid(0, 5).join(QStringLiteral(" ")).toStdString();
    }
}

} // namespace
} // namespace gravitix::test
