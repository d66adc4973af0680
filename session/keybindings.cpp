/*
 * Decides which keys a player may add to the design's own, and turns them into the game's keys
 * when pressed. keyRefusal vets a code against the kept keys, the key table and the other actions'
 * bindings; gameKeyFor later maps a bound code to the table key of its action. Nothing is stored
 * here: the bindings come in as an argument. GameAction values index both the name table and
 * PlayerKeys, so their order must agree.
 */
#include "session/keybindings.h"

#include "engine/keycodes.h"

#include <algorithm>

namespace gravitix {

namespace {

struct ActionInfo {
    const char* name;
    const char* key;
};

// The actions as the player and the settings file name them, in the key table's order.
constexpr std::array<ActionInfo, gameActionCount> actions = {{
    {"left", "Left"},
    {"right", "Right"},
    {"to the left wall", "LeftWall"},
    {"to the right wall", "RightWall"},
    {"down one row", "Down"},
    {"drop", "Drop"},
    {"turn left", "TurnLeft"},
    {"turn right", "TurnRight"},
    {"mirror left-right", "MirrorLeftRight"},
    {"mirror top-bottom", "MirrorTopBottom"},
}};

// No range check: the action indexes the array directly, so a number cast to GameAction must lie
// below gameActionCount.
const ActionInfo& info(GameAction action) { return actions[static_cast<std::size_t>(action)]; }

} // namespace

std::optional<KeptFor> keptFor(int code)
{
    for (const KeptKey& kept : keptKeys)
        if (kept.code == code)
            return kept.use;
    return std::nullopt;
}

const char* actionName(GameAction action) { return info(action).name; }
const char* actionKey(GameAction action) { return info(action).key; }

bool isKeyCode(int code)
{
    // The codes the keyboard map gives (Backspace, Tab, Clear, Enter, Pause,
    // Escape, the navigation keys, digits, letters, the pad, F1-F24, the signs).
    return code == vk::cancel || code == 8 || code == 9 || code == vk::clear || code == vk::enter || code == 19
           || code == 27 || (code >= vk::space && code <= 46) || (code >= 48 && code <= 57) || (code >= 65 && code <= 90)
           || code == 93 || (code >= vk::numpad0 && code <= 135) || (code >= vk::semicolon && code <= 192)
           || (code >= 219 && code <= 222);
}

std::string keyRefusal(const PlayerKeys& keys, GameAction action, int code)
{
    // The first check that fails gives the text. 0, the mark of an empty slot, is refused here
    // too, so emptying a slot is not a question for this function.
    if (!isKeyCode(code))
        return "That is no key of the keyboard.";
    if (keptFor(code))
        return "That key is reserved.";
    // Refused even when the key is the design's for this very action, where binding it would add
    // nothing.
    if (const std::optional<GameAction> designed = actionOfKey(code))
        return std::string("That key is kept for ") + info(*designed).name + ".";
    for (int a = 0; a < gameActionCount; ++a) {
        const auto other = static_cast<GameAction>(a);
        const auto& own = keys[static_cast<std::size_t>(a)];
        // The action's own slots are passed over, so giving it a key it already has is allowed.
        if (other != action && std::find(own.begin(), own.end(), code) != own.end())
            return std::string("That key is kept for ") + info(other).name + ".";
    }
    return {};
}

int gameKeyFor(const PlayerKeys& keys, int code)
{
    // Without the test for 0, a code of 0 would match the first empty slot and become that
    // action's key. Should two actions share a key, the earlier in the table wins.
    for (int a = 0; a < gameActionCount; ++a)
        for (const int own : keys[static_cast<std::size_t>(a)])
            if (own != 0 && own == code)
                return tableKey(static_cast<GameAction>(a));
    return code;
}

std::string keyName(int code)
{
    // These codes equal the ASCII characters: 74 gives "J".
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90))
        return std::string(1, static_cast<char>(code));
    if (code >= vk::numpad0 && code <= vk::numpad0 + 9)
        return "Pad " + std::to_string(code - vk::numpad0);
    // 112 gives "F1" and 135 gives "F24".
    if (code >= 112 && code <= 135)
        return "F" + std::to_string(code - 111);
    switch (code) {
    case 8: return "Backspace";
    case 9: return "Tab";
    case vk::clear: return "Clear";
    case 19: return "Pause";
    case vk::space: return "Space";
    case vk::pageUp: return "Page Up";
    case 34: return "Page Down";
    case 35: return "End";
    case vk::home: return "Home";
    case vk::left: return "Left";
    case vk::up: return "Up";
    case vk::right: return "Right";
    case vk::down: return "Down";
    case vk::insert: return "Insert";
    case 46: return "Delete";
    case vk::multiply: return "Pad *";
    case vk::add: return "Pad +";
    case vk::subtract: return "Pad -";
    case vk::decimal: return "Pad .";
    case vk::divide: return "Pad /";
    case vk::semicolon: return ";";
    case vk::equals: return "=";
    case vk::comma: return ",";
    case vk::minus: return "-";
    case vk::period: return ".";
    case 191: return "/";
    case 192: return "`";
    case 219: return "[";
    case 220: return "\\";
    case 221: return "]";
    case 222: return "'";
    // A code without a name still gets a text the player can tell apart: 93 gives "Key 93".
    default: return "Key " + std::to_string(code);
    }
}

} // namespace gravitix
