#include "tests/shell/window_support.h"

#include "session/pads.h"
#include "tests/support/virtual_pad.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

// The lines of the game's recording, as on disk after every event.
int recorded(const GameWindow& window, const std::string& line)
{
    const QString games = const_cast<GameWindow&>(window).session().places().gamesDir;
    const QStringList files = QDir(games).entryList({QStringLiteral("*.gxs")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return 0;
    QFile file(games + QLatin1Char('/') + files.last());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QByteArray& text : file.readAll().split('\n'))
        count += text.toStdString() == line ? 1 : 0;
    return count;
}

constexpr int patience = 60000;

TEST(Pad, AVirtualPadPlaysAGameInTheRealWindow)
{
    const ScopedConfigHome home;
    GameWindow window;
    // The large container: however slow the machine, the game outlasts the
    // checks before its last drops. Should it end early all the same, its name
    // prompt is answered, and the test fails where it meets the ended game.
    applyDefaults(window, 2);
    Modals modals;
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WindowProbe probe(window);
    // The test's own SDL, which the module shares, attaches the pads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    std::unique_ptr<Pads> pads = loadPads(window.session().places().padsModule);
    ASSERT_NE(pads, nullptr) << "no pad module at " << window.session().places().padsModule.toStdString();
    // The window waits for the pads' input: the virtual pads signal theirs on a wire.
    const PadWire wire;
    probe.usePads(std::make_unique<WiredPads>(std::move(pads), wire));
    EXPECT_EQ(probe.padCount(), 0);

    // Seen as soon as it is plugged in: measured, told.
    QElapsedTimer plugged;
    plugged.start();
    auto pad = std::make_unique<VirtualPad>(&wire);
    QTRY_VERIFY_WITH_TIMEOUT(probe.padCount() == 1, patience);
    std::printf("pad seen %lld ms after it was plugged in\n", static_cast<long long>(plugged.elapsed()));

    const auto click = [&](SDL_GameControllerButton button, const std::string& line) {
        const int before = recorded(window, line);
        pad->button(button, true);
        QTRY_VERIFY_WITH_TIMEOUT(recorded(window, line) > before, patience);
        pad->button(button, false);
        // Let go at once: SDL reports a virtual pad's axes before its buttons,
        // so a trigger pressed before this release is seen would find the
        // drop still held, and be lost.
        probe.pollPads();
        QTRY_VERIFY_WITH_TIMEOUT(!probe.padHolds(), patience);
    };

    // Start starts a game as Enter does.
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    QTRY_VERIFY_WITH_TIMEOUT(window.engine().state().gameRunning != 0, patience);
    pad->button(SDL_CONTROLLER_BUTTON_START, false);

    // Every control is a key of the game's table, recorded as one.
    const int column = window.engine().state().piece.shown.cells[1].column;
    click(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "key 100");
    EXPECT_EQ(window.engine().state().piece.shown.cells[1].column, column - 1);
    click(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "key 102");
    click(SDL_CONTROLLER_BUTTON_X, "key 101");
    click(SDL_CONTROLLER_BUTTON_B, "key 104");
    click(SDL_CONTROLLER_BUTTON_DPAD_UP, "key 104");
    click(SDL_CONTROLLER_BUTTON_Y, "key 109");
    click(SDL_CONTROLLER_BUTTON_BACK, "key 107");
    click(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "key 103");
    click(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "key 105");
    click(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "key 98");

    // The stick pushed past half way moves; a held direction repeats by the
    // game's timing until the pad is pulled out, which ends the hold.
    const int right = recorded(window, "key 102");
    pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    QTRY_VERIFY_WITH_TIMEOUT(recorded(window, "key 102") >= right + 3, patience);
    pad->detach();
    QTRY_VERIFY_WITH_TIMEOUT(probe.padCount() == 0, patience);
    EXPECT_FALSE(probe.padHolds()) << "the hold outlived the pad";

    // A pad plugged in again plays on; Start pauses and goes on.
    pad = std::make_unique<VirtualPad>(&wire);
    QTRY_VERIFY_WITH_TIMEOUT(probe.padCount() == 1, patience);
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    QTRY_VERIFY_WITH_TIMEOUT(window.engine().state().paused == 1, patience);
    pad->button(SDL_CONTROLLER_BUTTON_START, false);
    QTRY_VERIFY_WITH_TIMEOUT(probe.padCount() == 1 && !probe.padHolds(), patience);
    probe.pollPads();
    pad->button(SDL_CONTROLLER_BUTTON_START, true);
    QTRY_VERIFY_WITH_TIMEOUT(window.engine().state().paused == 0, patience);
    pad->button(SDL_CONTROLLER_BUTTON_START, false);

    // The player gives drop to a paddle in the settings window: from then on
    // the paddle drops and A does nothing.
    whileModal([&] { QTest::keyClick(&window, Qt::Key_F2); },
               [&](QWidget& dialog) {
                   auto* drop = dialog.findChild<QComboBox*>(QStringLiteral("PadDrop"));
                   ASSERT_NE(drop, nullptr);
                   chooseItem(*drop, QStringLiteral("Paddle 1"));
                   EXPECT_EQ(drop->currentText().toStdString(), "Paddle 1");
                   dialog.findChild<QPushButton*>(QStringLiteral("CPOK"))->click();
               });
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const int dropsBefore = recorded(window, "key 96");
    pad->button(SDL_CONTROLLER_BUTTON_A, true);
    probe.pollPads();
    pad->button(SDL_CONTROLLER_BUTTON_A, false);
    probe.pollPads();
    EXPECT_EQ(recorded(window, "key 96"), dropsBefore) << "A still drops";
    click(SDL_CONTROLLER_BUTTON_PADDLE1, "key 96");

    // While another window is active the pad reaches nothing.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    const int drops = recorded(window, "key 96");
    pad->button(SDL_CONTROLLER_BUTTON_PADDLE1, true);
    probe.pollPads();
    pad->button(SDL_CONTROLLER_BUTTON_PADDLE1, false);
    probe.pollPads();
    EXPECT_EQ(recorded(window, "key 96"), drops);
    other.hide();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The paddle and the triggers drop, to the game's end.
    for (int n = 0; window.engine().state().gameRunning != 0; ++n) {
        if (n % 2 == 0)
            click(SDL_CONTROLLER_BUTTON_PADDLE1, "key 96");
        else {
            const int before = recorded(window, "key 96");
            pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
            QTRY_VERIFY_WITH_TIMEOUT(recorded(window, "key 96") > before || window.engine().state().gameRunning == 0, patience);
            // A virtual pad's trigger rests at the axis's least value: its 0
            // is the trigger half pressed, which would hold the drop.
            pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
            probe.pollPads();
            QTRY_VERIFY_WITH_TIMEOUT(!probe.padHolds(), patience);
        }
        ASSERT_LT(n, 500) << "the game did not end";
        // A drop that did not reach the game ends the test here, not after
        // every later drop has spent its patience too.
        ASSERT_FALSE(::testing::Test::HasFailure()) << "after " << n << " drops";
    }
}

} // namespace
} // namespace gravitix
