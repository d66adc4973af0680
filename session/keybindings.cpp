#include "session/keybindings.h"

#include "engine/keycodes.h"

#include <algorithm>
#include <vector>

namespace gravitix {

namespace {

struct ActionInfo {
    const char* name;
    const char* key;
    // The design's keys, the first the one the game is handed for the player's.
    std::vector<int> designKeys;
};

const std::array<ActionInfo, gameActionCount>& actions()
{
    using namespace vk;
    static const std::array<ActionInfo, gameActionCount> table = {{
        {"left", "Left", {numpad(4), digit(4), vk::left, letter('J')}},
        {"right", "Right", {numpad(6), digit(6), vk::right, letter('L')}},
        {"to the left wall", "LeftWall", {numpad(7), digit(7), home, letter('U')}},
        {"to the right wall", "RightWall", {numpad(9), digit(9), pageUp, letter('O')}},
        {"down one row", "Down", {numpad(2), digit(2), vk::down, letter('M')}},
        {"drop", "Drop", {numpad(0), digit(0), insert, space}},
        {"turn left", "TurnLeft", {numpad(5), digit(5), clear, letter('K')}},
        {"turn right", "TurnRight", {numpad(8), digit(8), up, letter('I')}},
        {"mirror left-right", "MirrorLeftRight", {subtract, minus, letter('P')}},
        {"mirror top-bottom", "MirrorTopBottom", {add, equals, semicolon}},
    }};
    return table;
}

// T, N and S switch panels and sound, Enter starts a game, F2 opens the
// settings, Escape closes windows.
constexpr std::array<int, 6> reservedKeys = {'T', 'N', 'S', vk::enter, 113, 27};

const ActionInfo& info(GameAction action) { return actions()[static_cast<std::size_t>(action)]; }

} // namespace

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
    if (!isKeyCode(code))
        return "That is no key of the keyboard.";
    if (std::find(reservedKeys.begin(), reservedKeys.end(), code) != reservedKeys.end())
        return "That key is reserved.";
    for (int a = 0; a < gameActionCount; ++a) {
        const auto other = static_cast<GameAction>(a);
        const std::vector<int>& design = info(other).designKeys;
        const auto& own = keys[static_cast<std::size_t>(a)];
        const bool designs = std::find(design.begin(), design.end(), code) != design.end();
        if (designs || (other != action && std::find(own.begin(), own.end(), code) != own.end()))
            return std::string("That key is kept for ") + info(other).name + ".";
    }
    return {};
}

int gameKeyFor(const PlayerKeys& keys, int code)
{
    for (int a = 0; a < gameActionCount; ++a)
        for (const int own : keys[static_cast<std::size_t>(a)])
            if (own != 0 && own == code)
                return actions()[static_cast<std::size_t>(a)].designKeys.front();
    return code;
}

std::string keyName(int code)
{
    if ((code >= 48 && code <= 57) || (code >= 65 && code <= 90))
        return std::string(1, static_cast<char>(code));
    if (code >= vk::numpad0 && code <= vk::numpad0 + 9)
        return "Pad " + std::to_string(code - vk::numpad0);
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
    default: return "Key " + std::to_string(code);
    }
}

} // namespace gravitix
