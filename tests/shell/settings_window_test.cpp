#include "tests/shell/window_support.h"

#include "session/settings.h"
#include "shell/fsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <string>
#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

void writeSettings(const ScopedConfigHome& home, const std::string& bytes)
{
    QDir().mkpath(home.path() + QStringLiteral("/gravitix"));
    QFile out(settingsPath(home.path()));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

int pieceColumn(GameWindow& window) { return window.engine().state().piece.shown.cells[1].column; }

// A key press as the desktop sends it: first press, or its own repeat.
void sendKey(GameWindow& window, Qt::Key key, bool autoRepeat, QEvent::Type type = QEvent::KeyPress)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(&window, &event);
}

// F2 opens the settings over a running game and holds it; OK saves and puts in
// effect what is shown, Cancel nothing, Default shows the designed defaults.
TEST(SettingsWindow, F2HoldsTheGameAndOkKeepsWhatIsShown)
{
    struct Case {
        const char* button;
        bool kept;
        bool defaultsShown;
    };
    const Case cases[] = {{"CPOK", true, false}, {"CPCancel", false, false}, {"CPDefault", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const ScopedConfigHome home;
        GameWindow window;
        startShownGame(window);
        bool defaultsShown = false;
        whileModal([&] { QTest::keyClick(&window, Qt::Key_F2); },
                   [&](QWidget& dialog) {
                       EXPECT_EQ(dialog.windowTitle(), "Gravitix Settings");
                       EXPECT_NE(dialog.findChild<QGroupBox*>(QStringLiteral("Controls")), nullptr);
                       EXPECT_NE(dialog.findChild<QGroupBox*>(QStringLiteral("Play")), nullptr);
                       EXPECT_EQ(window.engine().state().paused, 1) << "the game is held";
                       dialog.findChild<QCheckBox*>(QStringLiteral("OwnKeyRepeat"))->setChecked(true);
                       dialog.findChild<QSpinBox*>(QStringLiteral("SideDelay"))->setValue(120);
                       dialog.findChild<QPushButton*>(QString::fromLatin1(c.button))->click();
                       auto* own = dialog.findChild<QCheckBox*>(QStringLiteral("OwnKeyRepeat"));
                       defaultsShown = !own->isChecked()
                                       && dialog.findChild<QSpinBox*>(QStringLiteral("SideDelay"))->value() == 170;
                       if (dialog.isVisible())
                           dialog.close();
                   });
        EXPECT_EQ(window.engine().state().paused, 0);
        EXPECT_EQ(defaultsShown, c.defaultsShown);
        EXPECT_EQ(window.session().settings().ownKeyRepeat, c.kept);
        EXPECT_EQ(window.session().settings().sideDelay, c.kept ? 120 : 170);
        EXPECT_EQ(QFile::exists(settingsPath(home.path())), c.kept);
        if (c.kept) {
            EXPECT_EQ(loadSettings(settingsPath(home.path())), window.session().settings());
        }
    }
}

// With the game's own repeat, the desktop's repeated presses move nothing, and
// a held key moves again by the game's clock, here straight to the wall.
TEST(SettingsWindow, TheGamesOwnRepeatReplacesTheDesktops)
{
    for (const bool own : {false, true}) {
        SCOPED_TRACE(own ? "own repeat" : "desktop's repeat");
        const ScopedConfigHome home;
        writeSettings(home, own ? "[Controls]\nOwnKeyRepeat=true\nSideDelay=0\nSideInterval=0\n" : "");
        GameWindow window;
        startShownGame(window);
        const int start = pieceColumn(window);
        sendKey(window, Qt::Key_Right, true);
        EXPECT_EQ(pieceColumn(window), own ? start : start + 1);
        sendKey(window, Qt::Key_Right, true, QEvent::KeyRelease);
        if (!own)
            continue;
        // The press moves at once; the wall comes on the repeat's timer.
        sendKey(window, Qt::Key_Left, false);
        EXPECT_EQ(pieceColumn(window), start - 1);
        int wall = start - 1;
        QTRY_VERIFY_WITH_TIMEOUT((wall = pieceColumn(window)) < start - 1, 60000);
        sendKey(window, Qt::Key_Left, false, QEvent::KeyRelease);
        // No further key can move it left: it is at the wall.
        sendKey(window, Qt::Key_Left, false);
        sendKey(window, Qt::Key_Left, false, QEvent::KeyRelease);
        EXPECT_EQ(pieceColumn(window), wall);
    }
}

// Minimising the window pauses the game, as Ctrl+P does, only when the player asked for it.
TEST(SettingsWindow, LeavingTheWindowPausesOnlyWhenAskedFor)
{
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        const ScopedConfigHome home;
        writeSettings(home, asked ? "[Play]\nPauseOnFocusLoss=true\n" : "");
        GameWindow window;
        startShownGame(window);
        window.showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(window.isMinimized(), 60000);
        EXPECT_EQ(window.engine().state().paused, asked ? 1 : 0);
        EXPECT_EQ(action(window, "miPause")->isChecked(), asked);
    }
}

// A key of the player's own, set by pressing it on its button, moves as the
// design's keys of its action do; a key the game keeps for something else is
// refused with a message naming what has it; Default gives the design's keys back.
TEST(SettingsWindow, APlayersKeyIsSetByPressingItAndRefusedWhenTaken)
{
    const ScopedConfigHome home;
    GameWindow window;
    startShownGame(window);
    std::vector<QString> refusals;
    QString shownAfterDefault;
    whileModal([&] { QTest::keyClick(&window, Qt::Key_F2); },
               [&](QWidget& dialog) {
                   auto* left = dialog.findChild<QPushButton*>(QStringLiteral("Left1"));
                   auto* drop = dialog.findChild<QPushButton*>(QStringLiteral("Drop2"));
                   ASSERT_NE(left, nullptr);
                   ASSERT_NE(drop, nullptr);
                   left->click();
                   QTest::keyClick(left, Qt::Key_A);
                   EXPECT_EQ(left->text(), "A");
                   for (const Qt::Key taken : {Qt::Key_A, Qt::Key_J, Qt::Key_T}) {
                       drop->click();
                       whileModal([&] { QTest::keyClick(drop, taken); },
                                  [&](QWidget& box) {
                                      refusals.push_back(static_cast<QMessageBox&>(box).text());
                                      static_cast<QMessageBox&>(box).accept();
                                  });
                       EXPECT_EQ(drop->text(), "-");
                   }
                   dialog.findChild<QPushButton*>(QStringLiteral("CPDefault"))->click();
                   shownAfterDefault = left->text();
                   left->click();
                   QTest::keyClick(left, Qt::Key_A);
                   dialog.findChild<QPushButton*>(QStringLiteral("CPOK"))->click();
               });
    EXPECT_EQ(refusals, (std::vector<QString>{"That key is kept for left.", "That key is kept for left.",
                                              "That key is reserved."}));
    EXPECT_EQ(shownAfterDefault, "-");
    const int start = pieceColumn(window);
    QTest::keyClick(&window, Qt::Key_A);
    EXPECT_EQ(pieceColumn(window), start - 1);
    EXPECT_EQ(loadSettings(settingsPath(home.path())).keys[0][0], 'A');
}

// Each action's pad button is chosen from a list, named for a screen reader;
// a button another action has is refused with a message naming it and the
// list shows what it had; OK saves, Default shows the standard mapping, and
// Cancel leaves what was saved.
TEST(SettingsWindow, APadButtonIsChosenFromAListAndRefusedWhenTaken)
{
    const ScopedConfigHome home;
    GameWindow window;
    startShownGame(window);
    QStringList refusals;
    QStringList unnamed;
    QString dropAfterRefusal;
    whileModal([&] { QTest::keyClick(&window, Qt::Key_F2); },
               [&](QWidget& dialog) {
                   QList<QComboBox*> boxes;
                   for (QComboBox* box : dialog.findChildren<QComboBox*>())
                       if (box->objectName().startsWith(QStringLiteral("Pad")))
                           boxes.push_back(box);
                   EXPECT_EQ(boxes.size(), padActionCount);
                   for (QComboBox* box : boxes)
                       if (box->accessibleName().isEmpty() || !box->isEnabled())
                           unnamed.push_back(box->objectName());
                   auto* drop = dialog.findChild<QComboBox*>(QStringLiteral("PadDrop"));
                   auto* start = dialog.findChild<QComboBox*>(QStringLiteral("PadStart"));
                   ASSERT_NE(drop, nullptr);
                   ASSERT_NE(start, nullptr);
                   EXPECT_EQ(drop->currentText(), "A (bottom)");
                   for (const char* taken : {"X (left)", "Start"}) {
                       whileModal([&] { chooseItem(*drop, QString::fromLatin1(taken)); },
                                  [&](QWidget& box) {
                                      refusals.push_back(static_cast<QMessageBox&>(box).text());
                                      static_cast<QMessageBox&>(box).accept();
                                  });
                       dropAfterRefusal += drop->currentText() + QLatin1Char(';');
                   }
                   chooseItem(*start, QStringLiteral("none"));
                   chooseItem(*drop, QStringLiteral("Start"));
                   EXPECT_EQ(drop->currentText().toStdString(), "Start");
                   dialog.findChild<QPushButton*>(QStringLiteral("CPOK"))->click();
               });
    EXPECT_EQ(refusals.join(QLatin1Char('|')).toStdString(), "That button is kept for turn left.|That button is kept for start / pause.");
    EXPECT_EQ(dropAfterRefusal.toStdString(), "A (bottom);A (bottom);");
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char(' ')).toStdString();
    PadButtons chosen = standardPadButtons;
    chosen[static_cast<std::size_t>(GameAction::drop)] = padButton::start;
    chosen[padStartAction] = noPadButton;
    EXPECT_EQ(window.session().settings().padButtons, chosen);
    EXPECT_EQ(loadSettings(settingsPath(home.path())).padButtons, chosen);

    QString dropAfterDefault;
    whileModal([&] { QTest::keyClick(&window, Qt::Key_F2); },
               [&](QWidget& dialog) {
                   EXPECT_EQ(dialog.findChild<QComboBox*>(QStringLiteral("PadDrop"))->currentText().toStdString(), "Start");
                   dialog.findChild<QPushButton*>(QStringLiteral("CPDefault"))->click();
                   dropAfterDefault = dialog.findChild<QComboBox*>(QStringLiteral("PadDrop"))->currentText();
                   dialog.findChild<QPushButton*>(QStringLiteral("CPCancel"))->click();
               });
    EXPECT_EQ(dropAfterDefault.toStdString(), "A (bottom)");
    EXPECT_EQ(window.session().settings().padButtons, chosen);
}

// Without SDL the Gamepad frame says so, and its lists are off.
TEST(SettingsWindow, WithoutAPadLibraryTheGamepadFrameSaysSo)
{
    const ScopedConfigHome home;
    FSettings dialog(nullptr, [](const Settings&) {}, home.path() + QStringLiteral("/no-such-module.so"));
    EXPECT_TRUE(dialog.findChild<QLabel*>(QStringLiteral("PadMapping"))->text().startsWith("No pad library"));
    EXPECT_FALSE(dialog.findChild<QComboBox*>(QStringLiteral("PadDrop"))->isEnabled());
}

} // namespace
} // namespace gravitix
