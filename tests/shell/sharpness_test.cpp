#include "tests/shell/window_support.h"

#include "view/stats.h"

#include <QTest>

namespace gravitix {
namespace {

using namespace testing_support;

// True when every logical pixel of expected fills its whole block of device
// pixels in shot, at logical position at: scaled without a blur.
bool showsSharply(const QImage& shot, int ratio, QPoint at, const QImage& expected)
{
    if (expected.isNull())
        return false;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            for (int dy = 0; dy < ratio; ++dy)
                for (int dx = 0; dx < ratio; ++dx)
                    if (shot.pixel((at.x() + x) * ratio + dx, (at.y() + y) * ratio + dy) != expected.pixel(x, y))
                        return false;
    return true;
}

// Run with QT_SCALE_FACTOR=2: tiles and pictures become 2 x 2 blocks.
TEST(HighDensity, PicturesStaySharp)
{
    GameWindow window;
    Preferences prefs = defaultPreferences();
    prefs[slot::containerSize] = 1;
    prefs[slot::initialBlocks] = 0;
    prefs[slot::showStats] = 1;
    window.engine().startUp(prefs);
    window.engine().newGame();
    QApplication::processEvents();
    const QPixmap grabbed = window.centralWidget()->grab();
    const int ratio = qRound(grabbed.devicePixelRatio());
    ASSERT_EQ(ratio, 2) << "run with QT_SCALE_FACTOR=2";
    const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shot.size(), QSize(1024, 644));

    const QImage background = picture(QStringLiteral(":/pictures/background.xpm"));
    // The swirl left of the statistics panel; the container's and the side panels' outlines.
    EXPECT_TRUE(showsSharply(shot, ratio, {0, 0}, background.copy(0, 0, 15, 322)));
    EXPECT_TRUE(showsSharply(shot, ratio, {334, 0}, background.copy(334, 0, 36, 322)));
    // Frame tiles of the medium container.
    EXPECT_TRUE(showsSharply(shot, ratio, boardCell(0), tilePicture(23)));
    EXPECT_TRUE(showsSharply(shot, ratio, boardCell(12), tilePicture(19)));
    EXPECT_TRUE(showsSharply(shot, ratio, boardCell(263), tilePicture(26)));
    // The statistics picture's pictogram column, left of the count boxes.
    const QImage stats = picture(QStringLiteral(":/pictures/stats.xpm"));
    EXPECT_TRUE(showsSharply(shot, ratio, StatsPanel::area.topLeft(), stats.copy(0, 0, 33, 261)));
}

} // namespace
} // namespace gravitix
