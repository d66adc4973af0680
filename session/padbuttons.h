#pragma once

#include "session/keybindings.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace gravitix {

// A pad's buttons, numbered as SDL's game-controller layer numbers them (A, B,
// X and Y by their place on the pad: A at the bottom, B on the right, X on the
// left, Y at the top, whatever the pad prints on them).
inline constexpr int padButtonCount = 21;
namespace padButton {
inline constexpr int a = 0, b = 1, x = 2, y = 3, back = 4, guide = 5, start = 6, leftStick = 7, rightStick = 8,
                     leftShoulder = 9, rightShoulder = 10, dpadUp = 11, dpadDown = 12, dpadLeft = 13, dpadRight = 14;
} // namespace padButton
inline constexpr int noPadButton = -1;

// The actions a pad button can have: the game's actions, in the key table's
// order, and Start, which starts a game and pauses.
inline constexpr int padActionCount = gameActionCount + 1;
inline constexpr int padStartAction = gameActionCount;

// The button of each action, noPadButton for none. The d-pad and the left
// stick always move and go down (up turns right), and the triggers always
// drop: they are the pad's directions and its analogue drops, the same on
// every pad, so only the buttons are the player's to give.
using PadButtons = std::array<int, padActionCount>;

// The standard mapping: X and B turn left and right, Y and Back mirror
// left-right and top-bottom, the shoulders go to the walls, A drops, Start
// starts a game and pauses.
inline constexpr PadButtons standardPadButtons = {
    noPadButton, noPadButton, padButton::leftShoulder, padButton::rightShoulder, noPadButton, padButton::a,
    padButton::x, padButton::b, padButton::y, padButton::back, padButton::start,
};

// How the action is named to the player ("turn left", "start / pause") and in
// the settings file ("TurnLeft", "Start").
const char* padActionName(int action);
const char* padActionKey(int action);

// How a button is named to the player ("A (bottom)", "LB") and in the settings
// file ("A", "LeftShoulder"); "none" for none.
const char* padButtonName(int button);
const char* padButtonKey(int button);
std::optional<int> padButtonFromKey(const std::string& key);

// The buttons an action can be given, in the order the player is offered them:
// every button but the d-pad's.
const std::vector<int>& assignablePadButtons();

// Why the button cannot be given to the action, for the player ("That button
// is kept for turn left."), or an empty text when it can.
std::string padButtonRefusal(const PadButtons& buttons, int action, int button);

} // namespace gravitix
