/*
 * Opens the help index and its page window the way a player does, and checks their layout, text,
 * stepping, closing, hold on the game and painted pixels. The windows are modal, so the checks run
 * in callbacks given to whileModal, with a page's callback nested in the index's; what is needed
 * afterwards is carried out in captured variables. The index works on the caller's helpPage, which
 * its buttons and the page's stepping buttons change, so tests read the current page from there.
 * Expected pixels are drawn or measured at run time in the same font, not taken from stored
 * pictures.
 */
#include "tests/shell/window_support.h"

#include "shell/frmhelp.h"
#include "view/twips.h"

#include <QAction>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtMath>
#include <QWindow>

#include <functional>
#include <string>
#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

// Indexed by page number less one, as are lineCounts and pageButtons: page 4 is captions[3]. The
// three arrays must keep the same order, and a new page needs an entry in each.
const char* const captions[] = {
    "Gravitix : Introduction", "Gravitix : Blocks, Scores", "Gravitix : Menu", "Gravitix : Preferences",
    "Gravitix : Copyright Notice",
};
// Each count includes the empty line that every page starts with.
const qsizetype lineCounts[] = {14, 18, 15, 12, 10};
// The index button of each page.
const char* const pageButtons[] = {"CHintro", "Chblsc", "Chmenu", "Chpref", "Chabo"};

// Searches the window's children by object name. A miss is recorded as a failure but null is still
// returned, which is why expectControls asserts on the result before reading the button.
QPushButton* button(QWidget& window, const char* name)
{
    auto* found = window.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The page window that index button of a shown index opens.
void whilePage(FrmHelp& index, int page, const std::function<void(FrmHelp1&)>& inspect)
{
    // The click is handed over as a function instead of being made first, so that the inspection
    // can run while the page is up.
    whileModal([&] { button(index, pageButtons[page - 1])->click(); },
               [&](QWidget& modal) {
                   auto* window = qobject_cast<FrmHelp1*>(&modal);
                   // Leaves only this callback: inspect is skipped, but the test that called
                   // whilePage goes on.
                   ASSERT_NE(window, nullptr);
                   inspect(*window);
               });
}

// A key as the player presses it: to the control that has the focus.
void press(QWidget& window, Qt::Key key)
{
    // With no focused control the key goes to the window itself, which then decides what Enter or
    // Escape does.
    QWidget* focus = window.focusWidget();
    QTest::keyClick(focus != nullptr ? focus : &window, key);
}

// The close box: the window is closed through its window-system window, as
// the title bar's box closes it.
void clickCloseBox(QWidget& window)
{
    // A widget has no window handle until its native window has been made, so the window must have
    // been shown before.
    ASSERT_NE(window.windowHandle(), nullptr);
    window.windowHandle()->close();
}

// Lets a window that was closed for good really go away. Processing events alone can leave
// deferred deletions in the queue, so they are sent explicitly, for every object; otherwise a
// lookup could still find the closed window.
void processDeletions()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(HelpViewer, WindowsAreLaidOutAsDesigned)
{
    // Declared before the index, here and in the other tests, because the index keeps using it and
    // must be destroyed first.
    std::int16_t helpPage = 1;
    FrmHelp index(helpPage, nullptr);
    index.show();

    struct Control {
        const char* name;
        const char* caption;
        QRect place;
    };
    // Places are in twips, with the buttons 480 apart from 1080 down to 3480. Each control is
    // found by its name, so the order of the rows does not matter.
    const Control indexControls[] = {
        {"CHintro", "&Introduction", twipRect(2280, 1080, 2295, 375)},
        {"Chblsc", "&Blocks, Scores", twipRect(2280, 1560, 2295, 375)},
        {"Chmenu", "&Menu", twipRect(2280, 2040, 2295, 375)},
        {"Chpref", "&Preferences", twipRect(2280, 2520, 2295, 375)},
        {"Chabo", "&Copyright Notice", twipRect(2280, 3000, 2295, 375)},
        {"Chclose", "E&xit Help", twipRect(2280, 3480, 2295, 375)},
    };
    const Control pageControls[] = {
        {"CHPrev", "&Prev", twipRect(4080, 4920, 1095, 375)},
        {"CHNext", "&Next", twipRect(5520, 4920, 1095, 375)},
        {"CHIndex", "Inde&x", twipRect(6960, 4920, 1095, 375)},
    };
    // The list is taken as auto so that it stays an array of known length: the same loop serves
    // the six index buttons and the three page buttons.
    auto expectControls = [](QWidget& window, const auto& controls) {
        for (const Control& c : controls) {
            SCOPED_TRACE(c.name);
            QPushButton* b = button(window, c.name);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), c.caption);
            EXPECT_EQ(b->geometry(), c.place);
        }
    };
    // A window is fixed when its smallest and largest sizes are equal; its current size is
    // compared with the design separately.
    auto expectFixedWhiteDialog = [](QWidget& window, QSize size) {
        EXPECT_EQ(window.size(), size);
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(window.palette().color(QPalette::Window), QColor(Qt::white));
    };

    EXPECT_EQ(index.windowTitle(), "Gravitix Help");
    expectFixedWhiteDialog(index, QSize(pixels(6720), pixels(4230)));
    expectControls(index, indexControls);
    auto* title = index.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Gravitix Help");
    // The mask drops the vertical bits, so only the horizontal alignment is fixed here.
    EXPECT_EQ(title->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Only the middle and the top are compared, which lets the label be wider or taller than its
    // designed 2055 by 480 twips.
    EXPECT_EQ(title->geometry().center().x(), twipRect(2400, 360, 2055, 480).center().x());
    EXPECT_EQ(title->y(), twipRect(2400, 360, 2055, 480).y());

    // The program icon twice, on the white background.
    QImage icon(32, 32, QImage::Format_RGB32);
    // Transparent pixels of the icon must come out white, as they do on the window, so the image
    // is filled before the icon is drawn.
    icon.fill(Qt::white);
    // The unnamed painter ends with this statement, so the image is finished before it is
    // compared.
    QPainter(&icon).drawPixmap(0, 0, QPixmap(QStringLiteral(":/pictures/icon.xpm")));
    const QImage shot = index.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const int left : {1200, 5280}) {
        SCOPED_TRACE(left);
        EXPECT_TRUE(shows(shot, twipRect(left, 240, 480, 480).topLeft(), icon));
    }

    whilePage(index, 1, [&](FrmHelp1& page) {
        expectFixedWhiteDialog(page, QSize(pixels(8460), pixels(5475)));
        expectControls(page, pageControls);
        EXPECT_TRUE(button(page, "CHNext")->isDefault());
        // Fixed-pitch by the glyphs the page draws, not by fontconfig's spacing flag,
        // which some monospaced fonts (Noto Sans Mono) lack.
        const QFontMetrics metrics(FrmHelp1::textFont(), &page);
        const int advance = metrics.horizontalAdvance(QLatin1Char('M'));
        EXPECT_GT(advance, 0);
        // Narrow and wide glyphs must all advance as far as 'M', which a proportional font would
        // not do for 'i' and 'W'.
        for (const char glyph : {'i', ' ', '.', 'W'})
            EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char(glyph)), advance)
                << '\'' << glyph << "' in " << QFontInfo(FrmHelp1::textFont()).family().toStdString();
        EXPECT_DOUBLE_EQ(FrmHelp1::textFont().pointSizeF(), 9.75);
    });
}

TEST(HelpViewer, PagesHaveTheirCaptionsSteppingButtonsAndText)
{
    struct Case {
        int page;
        bool prevEnabled, nextEnabled;
        int line; // counted from 1
        const char* text;
    };
    // Spaces at the end of a line, as after 'rotate CW', are part of the expected text. Pages 1
    // and 3 come up twice, so the rows also open a page again after others have been shown by the
    // same index.
    const Case cases[] = {
        {1, false, true, 10, "               5, K = rotate CCW       8, I = rotate CW "},
        {2, true, true, 11, "   Weight - wipe out columns to the bottom"},
        {3, true, true, 12, "   Erase Hi Scores To clear high scores "},
        // The game's own windows, by the menu and by their keys.
        {1, false, true, 14, "               F2 = settings          F3 = your games"},
        {3, true, true, 15, "   Your Games...   Replays of your games (F3)"},
        {4, true, true, 7, "       small - 8 x 18"},
        {5, true, false, 9, "   It comes with ABSOLUTELY NO WARRANTY, to the extent permitted"},
    };
    // Starts at 3 while the first row opens page 1, so the check of helpPage shows that the index
    // button sets it.
    std::int16_t helpPage = 3;
    FrmHelp index(helpPage, nullptr);
    index.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        whilePage(index, c.page, [&](FrmHelp1& page) {
            EXPECT_EQ(helpPage, c.page);
            EXPECT_EQ(page.windowTitle(), captions[c.page - 1]);
            EXPECT_EQ(button(page, "CHPrev")->isEnabled(), c.prevEnabled);
            EXPECT_EQ(button(page, "CHNext")->isEnabled(), c.nextEnabled);
            // Has to stop the callback on a wrong count, since front() and the lookup by line
            // number rely on it.
            ASSERT_EQ(page.lines().size(), lineCounts[c.page - 1]);
            EXPECT_TRUE(page.lines().front().isEmpty()) << "every page starts with an empty line";
            EXPECT_EQ(page.lines()[c.line - 1], c.text);
        });
    }
}

TEST(HelpViewer, StepsThroughThePages)
{
    // One opening of the page window: the index button of a page, then the
    // stepping buttons (N, P) and the Enter key (E) in that window.
    struct Opening {
        int page;
        const char* steps;
    };
    struct Case {
        const char* name;
        std::vector<Opening> openings;
        std::int16_t shownPage;
    };
    // For 'there and back' the pages run 3, 4, 5, 4, 3, 2, 1, 2: four times P takes 5 down to 1,
    // and the last N goes up to 2. In the last row the first opening ends on 5, and the second
    // button sets 3 regardless.
    const Case cases[] = {
        {"Next from 4 shows 5", {{4, "N"}}, 5},
        {"Prev from 2 shows 1", {{2, "P"}}, 1},
        {"Next on 5 does nothing", {{5, "N"}}, 5},
        {"Enter on 5 does nothing", {{4, "NE"}}, 5},
        {"Prev on 1 does nothing", {{1, "P"}}, 1},
        {"Enter steps on like Next", {{1, "EE"}}, 3},
        {"there and back", {{3, "NNPPPPN"}}, 2},
        {"an index button sets the page after stepping to 5", {{4, "N"}, {3, ""}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int16_t helpPage = 1;
        FrmHelp index(helpPage, nullptr);
        index.show();
        for (const Opening& opening : c.openings) {
            // Tells the last opening by its address, which works only because the loop variable is
            // a reference into the vector.
            const bool last = &opening == &c.openings.back();
            whilePage(index, opening.page, [&](FrmHelp1& page) {
                for (const char step : std::string(opening.steps)) {
                    if (step == 'E')
                        press(page, Qt::Key_Return);
                    else
                        button(page, step == 'N' ? "CHNext" : "CHPrev")->click();
                    // Checked after each step, because a key that pressed Index instead would hide
                    // the page and make the later steps meaningless.
                    ASSERT_TRUE(page.isVisible()) << "after " << step;
                }
                // The table gives only the final page. Earlier openings are still checked below,
                // where caption and line count must fit whatever page helpPage names.
                if (last) {
                    EXPECT_EQ(helpPage, c.shownPage);
                }
                EXPECT_EQ(page.windowTitle(), captions[helpPage - 1]);
                EXPECT_EQ(page.lines().size(), lineCounts[helpPage - 1]) << "the text follows the page";
            });
        }
    }
}

// Each row opens a window, moves it, dismisses it in one way and opens it again. Where it then
// appears tells whether the old window was kept or a new one made.
TEST(HelpViewer, IndexAndExitHelpHideWhileTheCloseBoxDestroys)
{
    enum class Which { index, page };
    enum class How { escape, button, closeBox };
    struct Case {
        const char* name;
        Which which;
        How how;
    };
    const Case cases[] = {
        {"Escape on the index", Which::index, How::escape},
        {"Exit Help", Which::index, How::button},
        {"the index's close box", Which::index, How::closeBox},
        {"Escape on a page", Which::page, How::escape},
        {"Index", Which::page, How::button},
        {"a page's close box", Which::page, How::closeBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWindow window;
        applyDefaults(window);
        window.show();
        // The window in question, opened as the player opens it; the index stays up for a page.
        auto whileOpen = [&](const std::function<void(QWidget&)>& inspect) {
            whileModal([&] { action(window, "miHelp")->trigger(); },
                       [&](QWidget& index) {
                           if (c.which == Which::index)
                               inspect(index);
                           else
                               whilePage(*qobject_cast<FrmHelp*>(&index), 1, inspect);
                       });
        };
        // Looks among the game window's children, where a hidden window is found as well; null
        // therefore means that it was destroyed, not just hidden.
        auto live = [&]() -> QWidget* {
            if (c.which == Which::index)
                return window.findChild<FrmHelp*>();
            return window.findChild<FrmHelp1*>();
        };

        // Kept outside the callback because the second opening is compared with the positions from
        // the first.
        QPoint centred;
        QPoint moved;
        bool hiddenAfterwards = false;
        whileOpen([&](QWidget& shown) {
            centred = shown.pos();
            // The offset makes the two positions differ; without it the last check could not tell
            // a kept window from a new one.
            moved = centred + QPoint(40, 30);
            shown.move(moved);
            switch (c.how) {
            case How::escape:
                press(shown, Qt::Key_Escape);
                break;
            case How::button:
                button(shown, c.which == Which::index ? "Chclose" : "CHIndex")->click();
                break;
            case How::closeBox:
                clickCloseBox(shown);
                break;
            }
            // Read inside the callback, while the window still exists; after a close box it may be
            // deleted before anything else could ask it.
            hiddenAfterwards = !shown.isVisible();
        });
        EXPECT_TRUE(hiddenAfterwards);
        // Must come before the lookup, or a window due for deletion could still count as alive.
        processDeletions();
        const bool destroyed = c.how == How::closeBox;
        EXPECT_EQ(live() == nullptr, destroyed);

        // Hidden, it comes back where the player left it; destroyed, it is made afresh, centred.
        whileOpen([&](QWidget& shown) { EXPECT_EQ(shown.pos(), destroyed ? centred : moved); });
    }
}

TEST(HelpViewer, HoldsTheGameWhileUp)
{
    // A paused game is opened from the menu: a Ctrl press of its own reaches the
    // game and would resume it (a fault of the key map, not of the help viewer).
    for (const bool pausedBefore : {false, true}) {
        SCOPED_TRACE(pausedBefore ? "paused by the player" : "running");
        GameWindow window;
        startShownGame(window);
        if (pausedBefore)
            action(window, "miPause")->trigger();
        const QString status = labelText(window, "LStatus");
        // A copy of the piece's first square, as squares are counted from 1. It has to be a copy,
        // since the engine's state changes with later ticks.
        const Cell before = window.engine().state().piece.shown.cells[1];
        // Ticks the engine by hand, so the check needs no waiting for a timer: while held, two
        // ticks must leave the square in place. The status label must also read as it did before
        // help was opened, although paused is now 1 even for a game that was running.
        auto expectHeld = [&] {
            EXPECT_EQ(window.engine().state().paused, 1);
            window.engine().tick();
            window.engine().tick();
            EXPECT_EQ(window.engine().state().piece.shown.cells[1], before);
            EXPECT_EQ(labelText(window, "LStatus"), status);
        };
        whileModal(
            [&] {
                if (pausedBefore)
                    action(window, "miHelp")->trigger();
                else
                    QTest::keyClick(&window, Qt::Key_H, Qt::ControlModifier);
            },
                   [&](QWidget& index) {
                       EXPECT_EQ(index.windowTitle(), "Gravitix Help");
                       // The hold is checked with the index alone, with a page over it, and once
                       // more after the page has gone, so closing the page must not release the
                       // game.
                       expectHeld();
                       whilePage(*qobject_cast<FrmHelp*>(&index), 2, [&](FrmHelp1&) { expectHeld(); });
                       expectHeld();
                       press(index, Qt::Key_Escape);
                   });
        // Closing help restores the earlier state and does not simply resume: a game paused by the
        // player stays paused.
        EXPECT_EQ(window.engine().state().paused, pausedBefore ? 1 : 0);
        EXPECT_EQ(labelText(window, "LStatus"), status);
        window.engine().tick();
        // One tick moves the piece down one row in a game that was running and not at all in a
        // paused one, which shows that the engine itself agrees with the flag.
        EXPECT_EQ(window.engine().state().piece.shown.cells[1].row, before.row + (pausedBefore ? 0 : 1));
    }
}

// True when some pixel of that area is not the white background.
bool hasInk(const QImage& shot, const QRect& area)
{
    // QRect's bottom and right are the last rows and columns inside it, hence <=. An area of
    // height 0 has its bottom above its top, so the loop does not run and the answer is false.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (shot.pixel(x, y) != qRgb(255, 255, 255))
                return true;
    return false;
}

TEST(HelpViewer, DrawsEachLineUnderTheLastInTheFixedFont)
{
    std::int16_t helpPage = 1;
    FrmHelp index(helpPage, nullptr);
    index.show();
    const QFontMetrics metrics(FrmHelp1::textFont());
    const int lineHeight = metrics.lineSpacing();
    // A character's width need not be a whole number of pixels.
    const qreal advance = QFontMetricsF(FrmHelp1::textFont()).horizontalAdvance(QLatin1Char(' '));
    // The top edge of the three page buttons. The checks for ink below the text stop here, because
    // the buttons would count as ink.
    const int buttonsTop = pixels(4920);

    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        whilePage(index, number, [&](FrmHelp1& page) {
            // Painted afresh from the page each time, as when the window is uncovered.
            const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QStringList& lines = page.lines();
            // Keeps the text clear of the buttons and the height of the area below the last line
            // from turning negative.
            ASSERT_LE(lines.size() * lineHeight, buttonsTop);
            for (qsizetype i = 0; i < lines.size(); ++i) {
                SCOPED_TRACE(lines[i].toStdString());
                // Line i, counted from 0, owns the strip from i * lineHeight down to just before
                // the next line's.
                const QRect band(0, static_cast<int>(i) * lineHeight, page.width(), lineHeight);
                // Works both ways: a line with characters must leave ink, and an empty one must
                // leave its strip white, so text drawn too high or too low shows up in a
                // neighbour's strip.
                EXPECT_EQ(hasInk(shot, band), !lines[i].trimmed().isEmpty());
                EXPECT_LE(metrics.horizontalAdvance(lines[i]), page.width()) << "wider than the window";
            }
            const int end = static_cast<int>(lines.size()) * lineHeight;
            EXPECT_FALSE(hasInk(shot, QRect(0, end, page.width(), buttonsTop - end))) << "below the last line";
        });
    }

    // Lined-up columns: the same characters at the same column look the same on every line.
    struct Column {
        int page;
        int column;
        QString text;
        std::vector<int> lines; // counted from 1
    };
    // Columns are counted from 0 but lines from 1. Each row names lines that hold the same text at
    // the same column.
    const Column columns[] = {
        {1, 20, QStringLiteral("= "), {9, 10, 11, 12, 13}},
        {1, 44, QStringLiteral("= "), {9, 10, 11, 12, 13}},
        {3, 19, QStringLiteral("To "), {3, 4, 5, 6, 9, 10, 11, 12}},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.column);
        whilePage(index, c.page, [&](FrmHelp1& page) {
            const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
            // The pixels that lie wholly within those characters' cells.
            const int left = qCeil(c.column * advance);
            // Rounding inwards keeps out pixels shared with neighbouring characters. With an
            // advance of 7.8 pixels, 'To ' at column 19 spans 148.2 to 171.6, so the strip runs
            // from 149 up to 171 and is 22 pixels wide.
            const int right = qFloor((c.column + c.text.size()) * advance);
            auto strip = [&](int line) { return shot.copy(left, (line - 1) * lineHeight, right - left, lineHeight); };
            const QImage first = strip(c.lines.front());
            // Without ink in the first strip, blank strips would match each other and prove
            // nothing.
            EXPECT_TRUE(hasInk(first, first.rect()));
            for (const int line : c.lines) {
                SCOPED_TRACE(line);
                // Settles that the text is the expected one before pixels are compared, so a
                // difference below comes from the drawing.
                ASSERT_EQ(page.lines()[line - 1].mid(c.column, c.text.size()), c.text);
                EXPECT_EQ(strip(line), first);
            }
        });
    }
}

TEST(HelpViewer, PaintsThePageInTheRegularWeight)
{
    std::int16_t helpPage = 1;
    FrmHelp index(helpPage, nullptr);
    index.show();
    whilePage(index, 1, [&](FrmHelp1& page) {
        const QImage shot = page.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const int lineHeight = QFontMetrics(FrmHelp1::textFont()).lineSpacing();
        // The same line drawn on its own in a font that says every property outright.
        auto drawn = [&](const QString& line, bool bold) {
            QFont font = FrmHelp1::textFont();
            font.setBold(bold);
            QImage image(page.width(), lineHeight, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            // Takes the page's own text colour, because the images are compared pixel by pixel.
            painter.setPen(page.palette().color(QPalette::WindowText));
            // drawText takes the baseline, not the top, so the ascent places the text at the top
            // of an image one line high.
            painter.drawText(0, QFontMetrics(FrmHelp1::textFont()).ascent(), line);
            return image;
        };
        for (const int line : {2, 9}) {
            SCOPED_TRACE(line);
            const QString text = page.lines()[line - 1];
            // Cut to the size of the images from drawn, as images of different sizes never compare
            // equal.
            const QImage painted = shot.copy(0, (line - 1) * lineHeight, page.width(), lineHeight);
            // Guards the two checks below: if bold looked like regular in this font, a match with
            // the regular drawing would say nothing about the weight.
            EXPECT_NE(drawn(text, false), drawn(text, true)) << "the weights cannot be told apart";
            EXPECT_EQ(painted, drawn(text, false));
            EXPECT_NE(painted, drawn(text, true));
        }
    });
}

} // namespace
} // namespace gravitix
