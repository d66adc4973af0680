#include "engine/keycodes.h"
#include "tests/shell/window_support.h"
#include "tests/support/game.h"
#include "view/board.h"

#include <set>
#include <string>
#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

BoardView& boardOf(GameWindow& window)
{
    return *static_cast<BoardView*>(window.centralWidget()->findChild<QWidget*>(QStringLiteral("board")));
}

// Grid cells on which the shot shows shadow ink over the white board.
std::set<int> shadowedCells(const QImage& shot)
{
    std::set<int> cells;
    for (int cell = 0; cell < gridCellCount; ++cell) {
        const QPoint at = boardCell(cell);
        int ink = 0, white = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 13; ++x) {
                const QRgb p = shot.pixel(at.x() + x, at.y() + y);
                ink += p == shadowInk;
                white += p == 0xffffffff;
            }
        // Line work on the empty board: ink, and the board still showing between its lines.
        if (ink > 0 && ink + white == 13 * 13)
            cells.insert(cell);
    }
    return cells;
}

// Medium container: grid cell of (column, row).
int gridOf(int column, int row) { return gridIndex(column, row, 1); }

// A position of rows 17 to 20, painted as the game would have painted it, and a
// piece entering at column 5 moved by dc.
void setUp(GameWindow& window, const std::vector<std::string>& rows, PieceKind kind, std::int16_t special, int dc)
{
    applyDefaults(window, 1);
    window.engine().newGame();
    EngineProbe probe(window.engine());
    ActivePiece& piece = probe.piece();
    for (int i = 1; i <= piece.cellCount; ++i)
        window.hooks().clearCell(piece.shown.cells[i].column, piece.shown.cells[i].row);
    piece.special = special::none;
    testing::setRows(probe.container(), 17, rows);
    for (int row = 17; row <= 20; ++row)
        for (int column = 1; column <= 10; ++column)
            if (const CellCode code = probe.container().cellAt(column, row); code != emptyCode)
                window.hooks().paintCell(i16(column), i16(row), code);
    probe.place(kind, special, dc);
    for (int i = 1; i <= piece.cellCount; ++i)
        window.hooks().paintCell(piece.shown.cells[i].column, piece.shown.cells[i].row, kind);
}

std::set<int> emptyCells(const Snapshot& shown)
{
    std::set<int> cells;
    for (int cell = 0; cell < gridCellCount; ++cell)
        if (shown.grid[static_cast<std::size_t>(cell)] == tile::empty)
            cells.insert(cell);
    return cells;
}

// The window shows the shadow only when asked; for each special, the empty cells it
// marks are the empty cells that the drop then changes on the board.
TEST(Shadow, MarksTheEmptyCellsTheDropChanges)
{
    struct Case {
        const char* what;
        PieceKind kind;
        std::int16_t special;
        int dc;
        std::vector<std::string> rows;
        int tileAfter; // the tile the changed cells show during or after the landing
    };
    const Case cases[] = {
        {"piece", 12, special::none, 0, {"..........", "..........", "..........", "1.1.1.1.1."}, 12 % 11},
        {"bomb", 1, special::bomb, -4, {"..........", "..........", "..........", ".1........"}, 15},
        {"weight", 1, special::weight, 0, {"..........", "....1.....", "..........", "....W...1."}, 13},
        {"water bag", 1, special::waterBag, 0, {"..........", "..........", "111..1111.", "1111.1111."}, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWindow window;
        setUp(window, c.rows, c.kind, c.special, c.dc);
        const QImage plain = clientShot(window);
        EXPECT_TRUE(shadowedCells(plain).empty()) << "drawn while off";

        BoardView& board = boardOf(window);
        board.setShadow([&window] { return landingShadow(window.engine()); });
        const std::set<int> shadow = shadowedCells(clientShot(window));
        EXPECT_FALSE(shadow.empty());
        const std::set<int> emptyBefore = emptyCells(window.snapshot());

        // Every cell that shows the landing's tile at some moment of it, among the empty ones.
        std::set<int> changed;
        auto collect = [&] {
            for (const int cell : emptyBefore)
                if (window.snapshot().grid[static_cast<std::size_t>(cell)] == c.tileAfter)
                    changed.insert(cell);
        };
        window.engine().onKeyDown(vk::space);
        collect();
        while (window.engine().state().animPhase != AnimPhase::fall) {
            window.engine().tick();
            collect();
        }
        // The next piece enters where the shadow never was.
        const ActivePiece& next = window.engine().state().piece;
        for (int i = 1; i <= next.cellCount; ++i)
            changed.erase(gridOf(next.shown.cells[i].column, next.shown.cells[i].row));
        EXPECT_EQ(shadow, changed);

        board.setShadow({});
        EXPECT_TRUE(shadowedCells(clientShot(window)).empty()) << "left behind when switched off";
    }
}

// The shadow follows the piece as it falls, and once the piece rests where its
// shadow lies, the squares show their tiles untouched.
TEST(Shadow, FollowsThePieceAndNeverCoversASquare)
{
    GameWindow window;
    setUp(window, {"..........", "..........", "..........", "1.1.1.1.1."}, 12, special::none, 0);
    boardOf(window).setShadow([&window] { return landingShadow(window.engine()); });
    const ActivePiece& piece = window.engine().state().piece;
    window.engine().onKeyDown(vk::left);
    QCoreApplication::processEvents();
    std::set<int> want;
    for (const ShadowCell& c : landingShadow(window.engine()))
        want.insert(c.cell);
    EXPECT_EQ(shadowedCells(clientShot(window)), want);

    const int fall = window.engine().landing(1)->at.cells[1].row - piece.shown.cells[1].row;
    ASSERT_GT(fall, 0);
    for (int step = 0; step < fall; ++step)
        window.engine().tick();
    QCoreApplication::processEvents();
    const QImage shot = clientShot(window);
    EXPECT_TRUE(shadowedCells(shot).empty());
    for (int i = 1; i <= piece.cellCount; ++i)
        EXPECT_TRUE(showsTile(shot, boardCell(gridOf(piece.shown.cells[i].column, piece.shown.cells[i].row)), 12 % 11)) << i;
}

// With the kind marks on, each square shows its own kind's mark, so two kinds
// of one colour differ on the board; water has its own.
TEST(KindMarks, EachSquareShowsTheMarkOfItsKind)
{
    GameWindow window;
    applyDefaults(window, 1);
    window.engine().newGame();
    EngineProbe(window.engine()).piece().special = special::none;
    const std::pair<int, CellCode> cells[] = {{1, 1}, {2, 12}, {3, 23}, {4, waterCode}, {5, 19}};
    for (const auto& [column, code] : cells)
        window.hooks().paintCell(i16(column), 20, code);
    TileSet& tiles = WindowProbe(window).tiles();
    tiles.setStyle(Palette::design, true);
    boardOf(window).update();
    const QImage shot = clientShot(window);
    for (const auto& [column, code] : cells) {
        SCOPED_TRACE(code);
        EXPECT_TRUE(shows(shot, boardCell(gridOf(column, 20)), tiles(code % 11, code).toImage().convertToFormat(QImage::Format_RGB32)));
        EXPECT_FALSE(shows(shot, boardCell(gridOf(column, 20)), tilePicture(code % 11))) << "no mark";
    }
}

} // namespace
} // namespace gravitix
