#include "tests/shell/window_support.h"

#include "view/stats.h"

#include <QTest>

#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

// Top left corners of preview cells on the client area (twips / 15).
struct PreviewCell {
    int cell;
    QPoint at;
};
const PreviewCell upperRowOfFive[] = {{27, {383, 58}}, {21, {396, 58}}, {22, {409, 58}}, {23, {422, 58}}, {28, {435, 58}}};
const PreviewCell lowerRowOfFive[] = {{56, {383, 153}}, {50, {396, 153}}, {51, {409, 153}}, {52, {422, 153}}, {57, {435, 153}}};

QRect cellArea(QPoint at) { return {at, QSize(13, 13)}; }

void showQueue(GameWindow& window, QueuedPiece first, QueuedPiece second)
{
    EngineProbe(window.engine()).setNextQueue({first, second});
    window.hooks().drawPreview();
}

TEST(Preview, DrawsBothQueuedPiecesAndClearsWhatTheLastOnesLeft)
{
    GameWindow window;
    applyDefaults(window);
    // Two rows of five: every cell of that row, the outer ends included.
    showQueue(window, {12, 0}, {12, 0});
    QImage shot = clientShot(window);
    for (const auto& cells : {upperRowOfFive, lowerRowOfFive})
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(cells[i].cell);
            EXPECT_TRUE(showsTile(shot, cells[i].at, 1));
        }

    // A bomb above a single square: one cell each, the rest of the row blank again.
    showQueue(window, {1, 1}, {1, 0});
    shot = clientShot(window);
    EXPECT_TRUE(showsTile(shot, upperRowOfFive[2].at, 12));
    EXPECT_TRUE(showsTile(shot, lowerRowOfFive[2].at, 1));
    for (const int i : {0, 1, 3, 4}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(showsBackground(shot, cellArea(upperRowOfFive[i].at)));
        EXPECT_TRUE(showsBackground(shot, cellArea(lowerRowOfFive[i].at)));
    }

    // Kind 7 on the odd lattice over two rows: cells 12, 15, 16, 17; then a
    // three-square weight on cells 21-23.
    showQueue(window, {7, 0}, {3, 2});
    shot = clientShot(window);
    for (const QPoint at : {QPoint(396, 52), QPoint(396, 65), QPoint(409, 65), QPoint(422, 65)})
        EXPECT_TRUE(showsTile(shot, at, 7));
    for (const QPoint at : {QPoint(396, 153), QPoint(409, 153), QPoint(422, 153)})
        EXPECT_TRUE(showsTile(shot, at, 13));
    // The bomb's cell is blank where kind 7 does not overlap it.
    EXPECT_TRUE(showsBackground(shot, QRect(upperRowOfFive[2].at, QSize(13, 7))));
}

TEST(Preview, KeyNCyclesThroughNoPanelTheUpperOneAndBoth)
{
    GameWindow window;
    applyDefaults(window);
    showQueue(window, {1, 0}, {1, 0});
    const QPoint upper = upperRowOfFive[2].at;
    const QPoint lower = lowerRowOfFive[2].at;
    struct Step {
        bool upperShown;
        bool lowerShown;
    };
    // The defaults show both; N goes on to none, then the upper one, then both again.
    const Step steps[] = {{false, false}, {true, false}, {true, true}};
    for (const Step& step : steps) {
        QTest::keyClick(&window, Qt::Key_N);
        const QImage shot = clientShot(window);
        EXPECT_EQ(showsTile(shot, upper, 1), step.upperShown);
        EXPECT_EQ(showsTile(shot, lower, 1), step.lowerShown);
        EXPECT_NE(showsBackground(shot, cellArea(upper)), step.upperShown);
        EXPECT_NE(showsBackground(shot, cellArea(lower)), step.lowerShown);
    }
}

QImage totalBox(GameWindow& window)
{
    return clientShot(window).copy(StatsPanel::countBox(0).translated(StatsPanel::area.topLeft()));
}

TEST(Statistics, KeyTShowsThePanelWithTheLatestCountsAndHidesIt)
{
    GameWindow window;
    applyDefaults(window);
    const QRect area = StatsPanel::area;
    window.engine().newGame();
    EXPECT_TRUE(showsBackground(clientShot(window), area)) << "hidden by default";

    QTest::keyClick(&window, Qt::Key_T);
    QImage shot = clientShot(window);
    const QImage stats = picture(QStringLiteral(":/pictures/stats.xpm"));
    ASSERT_FALSE(stats.isNull());
    const QColor text = window.palette().color(QPalette::WindowText);
    for (int box = 0; box <= 32; ++box) {
        SCOPED_TRACE(box);
        const QRect inPanel = StatsPanel::countBox(box);
        const QImage printed = shot.copy(inPanel.translated(area.topLeft()));
        // Every count is printed (a 0 or a 1), in the text colour, on white.
        EXPECT_NE(printed, stats.copy(inPanel));
        bool hasText = false;
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x)
                hasText = hasText || printed.pixelColor(x, y) == text;
        EXPECT_TRUE(hasText);
    }
    // Outside its boxes the panel shows its picture.
    EXPECT_EQ(shot.copy(QRect(area.topLeft(), QSize(30, 261))), stats.copy(0, 0, 30, 261));

    // Counts that change while the panel is hidden are there when it is shown again.
    const QImage one = totalBox(window);
    QTest::keyClick(&window, Qt::Key_T);
    EXPECT_TRUE(showsBackground(clientShot(window), area));
    // A special block acts on ticks of its own before the next piece is dealt.
    for (int i = 0; i < 200 && window.engine().state().pieceStats[0] < 2; ++i) {
        if (window.engine().state().animPhase != AnimPhase::fall)
            window.engine().tick();
        else
            QTest::keyClick(&window, Qt::Key_Space);
    }
    ASSERT_EQ(window.engine().state().pieceStats[0], 2);
    QTest::keyClick(&window, Qt::Key_T);
    EXPECT_NE(totalBox(window), one);
}

} // namespace
} // namespace gravitix
