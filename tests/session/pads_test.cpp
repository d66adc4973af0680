// The gamepad module with SDL's own virtual pads, without a display.
#include "session/pads.h"
#include "tests/support/virtual_pad.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gravitix {
namespace {

using namespace testing_support;

constexpr int patience = 60000;

constexpr int act(GameAction action) { return static_cast<int>(action); }

// What the module reports, polled until it reports something or the patience is spent.
std::vector<PadEvent> nextEvents(Pads& pads)
{
    QElapsedTimer waited;
    waited.start();
    std::vector<PadEvent> events;
    while (events.empty() && waited.elapsed() < patience) {
        events = pads.poll();
        if (events.empty())
            QThread::msleep(5);
    }
    return events;
}

// The module maps a button as the player's buttons say; when they change, a
// button held lets go of what it did, and its release does nothing later;
// the d-pad keeps moving whatever the buttons are.
TEST(Pads, TheButtonsFollowTheMappingAndAChangeLetsGoOfTheHeld)
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    std::unique_ptr<Pads> pads = loadPads(QStringLiteral(GRAVITIX_PADS_MODULE));
    ASSERT_NE(pads, nullptr);
    VirtualPad pad;
    QElapsedTimer waited;
    waited.start();
    while (pads->count() != 1 && waited.elapsed() < patience) {
        pads->poll();
        QThread::msleep(5);
    }
    ASSERT_EQ(pads->count(), 1);
    const auto is = [](const std::vector<PadEvent>& events, int action, bool pressed) {
        return events.size() == 1 && events[0].action == action && events[0].pressed == pressed;
    };

    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(is(nextEvents(*pads), act(GameAction::turnLeft), true));
    PadButtons buttons = standardPadButtons;
    buttons[static_cast<std::size_t>(GameAction::turnLeft)] = padButton::y;
    buttons[static_cast<std::size_t>(GameAction::mirrorLeftRight)] = padButton::x;
    pads->setButtons(buttons);
    EXPECT_TRUE(is(pads->poll(), act(GameAction::turnLeft), false)) << "the held turn outlived the change";
    pad.button(SDL_CONTROLLER_BUTTON_X, false);
    pad.button(SDL_CONTROLLER_BUTTON_Y, true);
    EXPECT_TRUE(is(nextEvents(*pads), act(GameAction::turnLeft), true)) << "X's release was taken for Y's press, or Y does not turn";
    pad.button(SDL_CONTROLLER_BUTTON_Y, false);
    EXPECT_TRUE(is(nextEvents(*pads), act(GameAction::turnLeft), false));
    pad.button(SDL_CONTROLLER_BUTTON_X, true);
    EXPECT_TRUE(is(nextEvents(*pads), act(GameAction::mirrorLeftRight), true));
    pad.button(SDL_CONTROLLER_BUTTON_X, false);
    EXPECT_TRUE(is(nextEvents(*pads), act(GameAction::mirrorLeftRight), false));

    // A button given to none does nothing; the d-pad's directions cannot be given away.
    buttons.fill(noPadButton);
    buttons[static_cast<std::size_t>(GameAction::drop)] = padButton::dpadLeft;
    pads->setButtons(buttons);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_TRUE(is(nextEvents(*pads), act(GameAction::left), true));
    pad.detach();
    pads.reset();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace
} // namespace gravitix
