/*
 * Names a pad's buttons for the player and the settings file, and rules which button an action may
 * have. Actions are plain numbers here: the game's own come first, named by the key bindings, and
 * padStartAction follows them. noPadButton is a valid choice throughout and reads "none".
 */
#include "session/padbuttons.h"

#include <algorithm>

namespace gravitix {

namespace {

struct ButtonInfo {
    const char* name;
    const char* key;
};

// Indexed by button number, so the rows must keep that order: row 9 is LB, as
// padButton::leftShoulder is 9. padButtonFromKey matches the second text, so changing one would
// leave settings saved with it unrecognised.
constexpr std::array<ButtonInfo, padButtonCount> buttonInfo = {{
    {"A (bottom)", "A"},
    {"B (right)", "B"},
    {"X (left)", "X"},
    {"Y (top)", "Y"},
    {"Back", "Back"},
    {"Guide", "Guide"},
    {"Start", "Start"},
    {"Left stick press", "LeftStick"},
    {"Right stick press", "RightStick"},
    {"LB", "LeftShoulder"},
    {"RB", "RightShoulder"},
    {"D-pad up", "DpadUp"},
    {"D-pad down", "DpadDown"},
    {"D-pad left", "DpadLeft"},
    {"D-pad right", "DpadRight"},
    {"Misc", "Misc1"},
    {"Paddle 1", "Paddle1"},
    {"Paddle 2", "Paddle2"},
    {"Paddle 3", "Paddle3"},
    {"Paddle 4", "Paddle4"},
    {"Touchpad", "Touchpad"},
}};

bool isButton(int button) { return button >= 0 && button < padButtonCount; }

} // namespace

const char* padActionName(int action)
{
    // Any number but padStartAction goes unchecked into the key bindings' table, so it must be a
    // game action.
    return action == padStartAction ? "start / pause" : actionName(static_cast<GameAction>(action));
}

const char* padActionKey(int action)
{
    return action == padStartAction ? "Start" : actionKey(static_cast<GameAction>(action));
}

const char* padButtonName(int button) { return isButton(button) ? buttonInfo[static_cast<std::size_t>(button)].name : "none"; }

const char* padButtonKey(int button) { return isButton(button) ? buttonInfo[static_cast<std::size_t>(button)].key : "none"; }

std::optional<int> padButtonFromKey(const std::string& key)
{
    // "none" is a successful reading, while nullopt means an unknown text; callers must tell the
    // two apart.
    if (key == "none")
        return noPadButton;
    for (int button = 0; button < padButtonCount; ++button)
        if (key == buttonInfo[static_cast<std::size_t>(button)].key)
            return button;
    return std::nullopt;
}

const std::vector<int>& assignablePadButtons()
{
    // Built on the first call and kept, so the reference stays good. Leaving out 11 to 14 gives 17
    // of the 21 buttons.
    static const std::vector<int> buttons = [] {
        std::vector<int> all;
        for (int button = 0; button < padButtonCount; ++button)
            if (button < padButton::dpadUp || button > padButton::dpadRight)
                all.push_back(button);
        return all;
    }();
    return buttons;
}

std::string padButtonRefusal(const PadButtons& buttons, int action, int button)
{
    // This must come before isButton, which would refuse -1. Several actions may be without a
    // button at once.
    if (button == noPadButton)
        return {};
    if (button >= padButton::dpadUp && button <= padButton::dpadRight)
        return "The d-pad is kept for moving.";
    if (!isButton(button))
        return "That is no button of a pad.";
    for (int other = 0; other < padActionCount; ++other)
        if (other != action && buttons[static_cast<std::size_t>(other)] == button)
            return std::string("That button is kept for ") + padActionName(other) + ".";
    return {};
}

} // namespace gravitix
