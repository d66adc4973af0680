#include "tests/assets/picture_support.h"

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

} // namespace
} // namespace gravitix::test
