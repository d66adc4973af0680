/*
 * Drives a real main window with key clicks, menu actions and modal boxes, then compares its
 * menus, labels, size and timer with fixed values and with the engine's state. Each test builds
 * its own GameWindow, and those that need a game in progress call startShownGame before anything
 * else. Where game time has to pass, the tests call the engine's tick directly instead of waiting
 * for the timer. A modal box blocks the call that opens it, so whileModal takes two callbacks: one
 * that opens the box, and one that checks and answers it while it is up.
 */
#include "tests/shell/window_support.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

TEST(MainWindow, KeepsItsClientSizeAndCannotBeMaximised)
{
    GameWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), "Gravitix");
    EXPECT_EQ(window.centralWidget()->size(), QSize(512, 322));
    const QSize size = window.size();
    // The menu bar's height comes on top of the 322 pixels of the central widget, so it is
    // measured here, not written as a number that would depend on the style and font.
    EXPECT_EQ(size.height(), 322 + window.menuBar()->height());
    // Equal minimum and maximum sizes leave no room for this request. Pending events are processed
    // before the comparison so that a late size change would still be noticed.
    window.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), size);
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(window.findChild<QLabel*>("LScore")->geometry(), QRect(372, 249, 83, 17));
    EXPECT_EQ(window.findChild<QLabel*>("LStatus")->geometry(), QRect(371, 263, 90, 16));
}

// The design's menus, each item in its place with its text and shortcut, and
// then the two windows of the game's own.
TEST(MainWindow, HasTheMenusOfThisGame)
{
    // One expected row of the flattened menus. For a separator only the menu title is compared
    // besides the separator flag itself, so its other fields have no effect.
    struct Item {
        const char* menu;
        const char* caption; // nullptr for a separator
        QKeySequence shortcut;
        bool checkable;
        bool enabled;
    };
    const Item items[] = {
        {"&File", "&New", QKeySequence("Ctrl+N"), false, true},
        {"&File", nullptr, {}, false, true},
        {"&File", "&Pause", QKeySequence("Ctrl+P"), true, false},
        {"&File", nullptr, {}, false, true},
        {"&File", "&Help", QKeySequence("Ctrl+H"), false, true},
        {"&File", nullptr, {}, false, true},
        {"&File", "E&xit", QKeySequence("Ctrl+X"), false, true},
        {"&Options", "&Sound", QKeySequence("Ctrl+S"), true, true},
        {"&Options", nullptr, {}, false, true},
        {"&Options", "&Preferences...", {}, false, true},
        {"&Options", nullptr, {}, false, true},
        {"&Options", "Show &Hi Scores", {}, false, true},
        {"&Options", "&Erase Hi Scores", {}, false, true},
        {"&Options", nullptr, {}, false, true},
        {"&Options", "&About Gravitix...", {}, false, true},
        // The game's own windows, after every item of the design's menus.
        {"&Options", nullptr, {}, false, true},
        {"&Options", "Se&ttings...\tF2", {}, false, true},
        {"&Options", "Your &Games...\tF3", {}, false, true},
    };
    GameWindow window;
    // Menus are flattened in menu bar order, then item order, so the position in this list is also
    // the row in the table above.
    std::vector<QAction*> actions;
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* item : menu->menu()->actions())
            actions.push_back(item);
    // This has to stop the test on a mismatch, because the loop indexes the table by the position
    // of the action and would read past its end if there were more actions than rows.
    ASSERT_EQ(actions.size(), std::size(items));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const Item& want = items[i];
        QAction* got = actions[i];
        SCOPED_TRACE(i);
        // Separators are checked for their menu too. An action without a parent gives an empty
        // title, which matches no row.
        EXPECT_EQ(got->parent() ? qobject_cast<QMenu*>(got->parent())->title() : QString(), want.menu);
        EXPECT_EQ(got->isSeparator(), want.caption == nullptr);
        if (want.caption == nullptr)
            continue;
        EXPECT_EQ(got->text(), want.caption);
        // For Settings and Your Games the key name follows a tab inside the text, where Qt shows
        // it in the shortcut column, while the action's own shortcut stays empty.
        EXPECT_EQ(got->shortcut(), want.shortcut);
        EXPECT_EQ(got->isCheckable(), want.checkable);
        EXPECT_EQ(got->isEnabled(), want.enabled);
        EXPECT_FALSE(got->isChecked());
    }
}

TEST(MainWindow, MenusLabelsAndTimerFollowTheGame)
{
    GameWindow window;
    startShownGame(window);
    QAction* miPause = action(window, "miPause");
    QAction* miSound = action(window, "miSound");
    const auto* timer = window.findChild<QTimer*>("Timer1");
    EXPECT_TRUE(miPause->isEnabled());
    EXPECT_TRUE(timer->isActive());
    // The interval in milliseconds is 17 times the engine's delay: a speedDelay of 10 would give
    // 170.
    EXPECT_EQ(timer->interval(), window.engine().state().speedDelay * 17);
    EXPECT_EQ(labelText(window, "LScore"), " 0");

    // Ctrl+P pauses through the menu; a key of the game resumes.
    QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(miPause->isChecked());
    EXPECT_EQ(window.engine().state().paused, 1);
    EXPECT_EQ(labelText(window, "LStatus"), "Paused");
    QTest::keyClick(&window, Qt::Key_J);
    EXPECT_FALSE(miPause->isChecked());
    EXPECT_EQ(labelText(window, "LStatus"), "");

    // Ctrl+S is the menu's alone: the game does not see an S as well.
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // Had the one key press reached both the menu and the game, the two toggles would have
    // cancelled out and left this unchecked.
    EXPECT_TRUE(miSound->isChecked());
    QTest::keyClick(&window, Qt::Key_S);
    EXPECT_FALSE(miSound->isChecked());

    // Hard drops until the container is full; a top-ten score is not entered.
    const Modals cancelTheNamePrompt;
    // Space is sent only while a piece falls; the other phases are moved on by a tick. Ticks and
    // drops both count towards the 2000 steps, so a game that never ends fails the assertion below
    // instead of looping forever.
    for (int i = 0; i < 2000 && window.engine().state().gameRunning != 0; ++i) {
        if (window.engine().state().animPhase != AnimPhase::fall)
            window.engine().tick();
        else
            QTest::keyClick(&window, Qt::Key_Space);
    }
    ASSERT_EQ(window.engine().state().gameRunning, 0);
    EXPECT_FALSE(miPause->isEnabled());
    EXPECT_FALSE(timer->isActive());
    EXPECT_EQ(labelText(window, "LStatus"), "Game Over");
}

TEST(MainWindow, AQuestionHoldsTheGameAndOnlyYesActs)
{
    // Each answer gets a fresh window and game, so what No leaves behind cannot influence the Yes
    // round.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
        GameWindow window;
        startShownGame(window);
        // One cell stands for the piece's position. It is copied, so it keeps the old place when
        // the engine moves the piece.
        const Cell before = window.engine().state().piece.shown.cells[1];
        // A score only this game has: a new game starts from 0.
        EngineProbe(window.engine()).setScore(1234);
        whileModal([&] { action(window, "miNew")->trigger(); },
                   [&](QWidget& modal) {
                       auto* box = qobject_cast<QMessageBox*>(&modal);
                       // A failed assertion here leaves only the lambda, not the test.
                       ASSERT_NE(box, nullptr);
                       EXPECT_EQ(box->windowTitle(), "GRAVITIX");
                       EXPECT_EQ(box->text(), "Do you want to abort current game?");
                       EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
                       EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
                       EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
                       // Ticks keep coming while the box is up; the piece stands still.
                       EXPECT_EQ(window.engine().state().paused, 1);
                       window.engine().tick();
                       window.engine().tick();
                       EXPECT_EQ(window.engine().state().piece.shown.cells[1], before);
                       // The engine is paused, yet the label stays empty: a hold by a question is
                       // not shown as the player's own pause.
                       EXPECT_EQ(labelText(window, "LStatus"), "");
                       box->button(answer)->click();
                   });
        EXPECT_EQ(window.engine().state().paused, 0);
        if (answer == QMessageBox::No) {
            EXPECT_EQ(window.engine().state().score, 1234);
            window.engine().tick();
            // A single tick moves the cell down one row, for example from 3 to 4, which also shows
            // that the two ticks under the box would have moved a piece that was not held.
            EXPECT_EQ(window.engine().state().piece.shown.cells[1].row, before.row + 1) << "falls on without a key";
        } else {
            EXPECT_EQ(window.engine().state().score, 0) << "a new game has started";
        }
    }
}

TEST(MainWindow, ClosingDuringAPausedGameAndAnsweringNoChangesNothing)
{
    GameWindow window;
    startShownGame(window);
    action(window, "miPause")->trigger();
    const Cell before = window.engine().state().piece.shown.cells[1];
    // Starts as true so that the false expected below can only come from close() itself.
    bool closed = true;
    whileModal([&] { closed = window.close(); },
               [&](QWidget& modal) {
                   auto* box = qobject_cast<QMessageBox*>(&modal);
                   ASSERT_NE(box, nullptr);
                   EXPECT_EQ(box->text(), "Do you want to quit?");
                   box->button(QMessageBox::No)->click();
               });
    EXPECT_FALSE(closed);
    EXPECT_TRUE(window.isVisible());
    // The player's pause came before the question and has to outlast it, unlike in a running game,
    // where answering No brings paused back to 0.
    EXPECT_EQ(window.engine().state().paused, 1);
    EXPECT_TRUE(action(window, "miPause")->isChecked());
    EXPECT_EQ(labelText(window, "LStatus"), "Paused");
    EXPECT_EQ(window.engine().state().piece.shown.cells[1], before);
}

TEST(MainWindow, ClosingWithoutAGameAsksNothing)
{
    GameWindow window;
    applyDefaults(window);
    window.show();
    bool asked = false;
    // A safety net: the timer can fire only if close() runs an event loop, as a modal box would.
    // It then notes the box and closes it, so an unexpected question fails the test instead of
    // hanging it.
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    // Started before close(), since a box would keep that call from returning.
    timer.start(0);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(asked);
}

TEST(AboutWindow, HoldsTheGameAndClosesOnEnterAndOnEscape)
{
    GameWindow window;
    startShownGame(window);
    // Taken once for both rounds, so the piece must also still be in this place when the second
    // box is up.
    const Cell before = window.engine().state().piece.shown.cells[1];
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        SCOPED_TRACE(key);
        // Stays empty if the callback never runs or stops at its assertion, and an empty value
        // does not equal the false expected below.
        std::optional<bool> stillUp;
        whileModal([&] { action(window, "miAbout")->trigger(); },
                   [&](QWidget& modal) {
                       EXPECT_EQ(modal.windowTitle(), "About Gravitix");
                       EXPECT_EQ(modal.size(), QSize(265, 169));
                       const auto* title = modal.findChild<QLabel*>(QStringLiteral("LTitle"));
                       ASSERT_NE(title, nullptr);
                       EXPECT_EQ(title->text(), "Gravitix for Linux");
                       EXPECT_EQ(window.engine().state().paused, 1);
                       window.engine().tick();
                       EXPECT_EQ(window.engine().state().piece.shown.cells[1], before);
                       QTest::keyClick(&modal, key);
                       // Read straight after the key, while still inside the callback, so that the
                       // key itself must have closed the window.
                       stillUp = modal.isVisible();
                   });
        EXPECT_EQ(stillUp, std::optional<bool>(false));
        EXPECT_EQ(window.engine().state().paused, 0);
    }
}

} // namespace
} // namespace gravitix
