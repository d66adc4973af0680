#include "tests/shell/window_support.h"

#include <set>
#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

struct CellTile {
    int cell;
    int tile;
};

// Grid cells of the falling piece's shown squares inside the container.
std::set<int> pieceCells(const GameState& engine, int size)
{
    std::set<int> cells;
    for (int i = 1; i <= engine.piece.cellCount; ++i) {
        const Cell c = engine.piece.shown.cells[static_cast<std::size_t>(i)];
        if (c.row >= 1)
            cells.insert((c.row + 1 - size) * 12 + c.column + 1 - size);
    }
    return cells;
}

// Starts a game and lets the piece fall two rows so that all of it is inside.
void startGame(GameWindow& window, int size, int initialBlocks = 0)
{
    applyDefaults(window, size, initialBlocks);
    window.engine().newGame();
    window.engine().tick();
    window.engine().tick();
}

TEST(Board, ShowsTheFrameAndTheFallingPieceWhereTheContainerSizePutsThem)
{
    struct Case {
        int size;
        std::vector<CellTile> frame;
        std::vector<int> blank;
    };
    const Case cases[] = {
        // Small: the frame sits one ring in, the outermost ring stays blank.
        {0,
         {{13, 23}, {22, 24}, {241, 25}, {250, 26}, {14, 22}, {21, 22}, {242, 21}, {25, 19}, {229, 19}, {34, 20}, {238, 20}},
         {0, 11, 12, 23, 252, 263}},
        // Medium: the frame takes the outermost ring.
        {1,
         {{0, 23}, {11, 24}, {252, 25}, {263, 26}, {1, 22}, {10, 22}, {262, 21}, {12, 19}, {240, 19}, {23, 20}, {251, 20}},
         {}},
        // Large: the background frames the container; its corners are container cells.
        {2, {}, {0, 11, 252, 263, 12, 23}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        GameWindow window;
        startGame(window, c.size);
        const QImage shot = clientShot(window);
        for (const CellTile& f : c.frame) {
            SCOPED_TRACE(f.cell);
            EXPECT_TRUE(showsTile(shot, boardCell(f.cell), f.tile));
        }
        for (const int cell : c.blank) {
            SCOPED_TRACE(cell);
            EXPECT_TRUE(showsBackground(shot, boardCellRect(cell)));
        }
        const std::set<int> cells = pieceCells(window.engine().state(), c.size);
        ASSERT_EQ(static_cast<int>(cells.size()), window.engine().state().piece.cellCount);
        for (const int cell : cells) {
            SCOPED_TRACE(cell);
            EXPECT_TRUE(showsTile(shot, boardCell(cell), pieceTile(window.engine().state().piece)));
        }
    }
}

TEST(Board, ContainerCornersLieOnTheirGridCells)
{
    // Container cells (1, 1) and (W, H) for each size, and their grid cells.
    struct Case {
        int size;
        int width;
        int height;
        int first;
        int last;
    };
    const Case cases[] = {{0, 8, 18, 26, 237}, {1, 10, 20, 13, 250}, {2, 12, 22, 0, 263}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        GameWindow window;
        startGame(window, c.size);
        Hooks& screen = window.hooks();
        // Painted as locked blocks, not in the tile of a special that may be falling.
        EngineProbe(window.engine()).piece().special = 0;
        const auto gridBefore = window.snapshot().grid;
        screen.paintCell(1, 0, 3);
        EXPECT_EQ(window.snapshot().grid, gridBefore) << "the hidden row is never drawn";
        screen.paintCell(1, 1, 14);
        screen.paintCell(static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height), 25);
        QImage shot = clientShot(window);
        EXPECT_TRUE(showsTile(shot, boardCell(c.first), 3));
        EXPECT_TRUE(showsTile(shot, boardCell(c.last), 3));
        screen.clearCell(static_cast<std::int16_t>(c.width), static_cast<std::int16_t>(c.height));
        shot = clientShot(window);
        EXPECT_TRUE(showsBackground(shot, boardCellRect(c.last)));
        EXPECT_TRUE(showsTile(shot, boardCell(c.first), 3));
    }
}

TEST(Board, PaintsTheTileOfEachCode)
{
    struct Case {
        std::int16_t special;
        CellCode code;
        int tile; // -1: nothing drawn
    };
    const Case cases[] = {
        {0, 1, 1}, {0, 11, 0}, {0, 22, 0}, {0, 12, 1}, {0, 29, 7}, {0, 30, 8}, {0, -1, 18}, {0, 0, -1},
        // While a special acts, every painted cell shows its tile, even an empty one.
        {1, 0, 12}, {4, 5, 15}, {6, 30, 17},
    };
    GameWindow window;
    startGame(window, 1);
    EngineProbe probe(window.engine());
    const std::int16_t special = probe.piece().special;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "special " << c.special << " code " << c.code);
        probe.piece().special = c.special;
        // Container cell (1, 20) of the medium container: grid cell 241.
        window.hooks().paintCell(1, 20, c.code);
        const QImage shot = clientShot(window);
        if (c.tile < 0) {
            EXPECT_TRUE(showsBackground(shot, boardCellRect(241)));
        } else {
            EXPECT_TRUE(showsTile(shot, boardCell(241), c.tile));
        }
    }
    probe.piece().special = special;
}

bool showsAnyFrameTile(const QImage& shot, int cell)
{
    for (int tile = 19; tile <= 26; ++tile)
        if (showsTile(shot, boardCell(cell), tile))
            return true;
    return false;
}

std::vector<int> outerRing()
{
    std::vector<int> ring;
    for (int k = 0; k < 264; ++k)
        if (k / 12 == 0 || k / 12 == 21 || k % 12 == 0 || k % 12 == 11)
            ring.push_back(k);
    return ring;
}

TEST(Board, ALargeGameAfterASmallOneShowsNoFrameTile)
{
    GameWindow window;
    startGame(window, 0);
    ASSERT_TRUE(showsAnyFrameTile(clientShot(window), 13));
    startGame(window, 2);
    const QImage shot = clientShot(window);
    const std::set<int> piece = pieceCells(window.engine().state(), 2);
    for (int k = 0; k < 264; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(showsAnyFrameTile(shot, k));
        if (piece.count(k) == 0) {
            EXPECT_TRUE(showsBackground(shot, boardCellRect(k)));
        }
    }
}

TEST(Board, ASmallGameAfterALargeOneLeavesTheOuterRingBlank)
{
    GameWindow window;
    // Seven rows of initial blocks, each with at least one block, reach the bottom row of the grid.
    startGame(window, 2, 1);
    const std::vector<int> ring = outerRing();
    const QImage before = clientShot(window);
    int blocks = 0;
    for (const int k : ring)
        blocks += showsBackground(before, boardCellRect(k)) ? 0 : 1;
    ASSERT_GT(blocks, 0);

    startGame(window, 0);
    const QImage shot = clientShot(window);
    for (const int k : ring) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(showsBackground(shot, boardCellRect(k)));
    }
}

} // namespace
} // namespace gravitix
