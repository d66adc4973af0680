/*
 * Checks the welcome window: what building it does to a main window that stays hidden, and how
 * leaving it brings that window up with no game running. Each test makes a GameWindow, hands it to
 * FrmWelc, then reads the results from the engine, the session and widgets looked up by object
 * name. The main window is declared first, so it outlives the welcome window that refers to it.
 */
#include "tests/shell/window_support.h"

#include "shell/frmwelc.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace gravitix {
namespace {

using testing_support::GameWindow;
using testing_support::ScopedConfigHome;

TEST(Welcome, StartUpPreparesTheHiddenMainWindow)
{
    // Must come before the window: the session inside GameWindow works out its places from
    // XDG_CONFIG_HOME while it is being constructed.
    const ScopedConfigHome home;
    GameWindow window;
    // Set to something other than 10, so that the 10 expected below proves the start-up wrote it.
    EngineProbe(window.engine()).setPiecesPerStep(3);
    FrmWelc welcome(window);
    EXPECT_EQ(window.session().lastPlayerName(), "Anonymous");
    EXPECT_EQ(window.engine().state().piecesPerStep, 10);
    EXPECT_EQ(window.engine().state().defaultPrefs, defaultPreferences());
    EXPECT_EQ(window.engine().state().currentPrefs, defaultPreferences());
    EXPECT_EQ(window.session().preferencesFile(), defaultPrefsFile());
    EXPECT_EQ(window.engine().state().soundOn, 0);
    // The panels follow the defaults already: both previews, no statistics.
    EXPECT_TRUE(window.findChild<QWidget*>("preview0")->isVisibleTo(&window));
    EXPECT_TRUE(window.findChild<QWidget*>("preview1")->isVisibleTo(&window));
    EXPECT_FALSE(window.findChild<QWidget*>("Image1")->isVisibleTo(&window));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(welcome.windowTitle(), "Welcome to Gravitix");
    EXPECT_EQ(welcome.size(), QSize(271, 172));
}

TEST(Welcome, OkAndTheCloseBoxBothOpenTheMainWindowWithoutAGame)
{
    const std::function<void(FrmWelc&)> leave[] = {
        [](FrmWelc& welcome) { QTest::keyClick(&welcome, Qt::Key_Return); },
        [](FrmWelc& welcome) { welcome.findChild<QPushButton*>("WCOK")->click(); },
        [](FrmWelc& welcome) { welcome.close(); },
    };
    for (const auto& way : leave) {
        GameWindow window;
        FrmWelc welcome(window);
        welcome.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&welcome));
        // Escape has no button on this window.
        QTest::keyClick(&welcome, Qt::Key_Escape);
        // If Escape closed the window here, the checks after way(welcome) could pass without that
        // way doing anything.
        EXPECT_TRUE(welcome.isVisible());
        way(welcome);
        EXPECT_FALSE(welcome.isVisible());
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.engine().state().gameRunning, 0);
        EXPECT_EQ(window.findChild<QLabel*>("LScore")->text(), "");
        EXPECT_FALSE(window.findChild<QAction*>("miPause")->isEnabled());
        window.hide();
    }
}

} // namespace
} // namespace gravitix
