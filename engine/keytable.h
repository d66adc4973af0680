#pragma once

#include "engine/keycodes.h"

#include <array>
#include <cstddef>
#include <optional>

namespace gravitix {

// The actions of the game's keys, in the key table's order.
enum class GameAction { left, right, leftWall, rightWall, down, drop, turnLeft, turnRight, mirrorLeftRight, mirrorTopBottom };
inline constexpr int gameActionCount = 10;

// Where an action's key sits: each action has a key on the numeric pad, one in
// the digit row, one among the navigation keys and a letter; the mirrors have
// no navigation key.
enum class KeyColumn { pad, digits, navigation, letter };
inline constexpr int keyColumnCount = 4;
using ActionKeys = std::array<int, keyColumnCount>;

// The game's key table: the keys of each action by column, 0 where there is
// none. Everything that speaks of the game's keys reads it: the engine, the
// player's own keys and their refusals, the key repeat, the settings window
// and the gamepads.
inline constexpr std::array<ActionKeys, gameActionCount> keyTable = {{
    {vk::numpad(4), vk::digit(4), vk::left, vk::letter('J')},
    {vk::numpad(6), vk::digit(6), vk::right, vk::letter('L')},
    {vk::numpad(7), vk::digit(7), vk::home, vk::letter('U')},
    {vk::numpad(9), vk::digit(9), vk::pageUp, vk::letter('O')},
    {vk::numpad(2), vk::digit(2), vk::down, vk::letter('M')},
    {vk::numpad(0), vk::digit(0), vk::insert, vk::space},
    {vk::numpad(5), vk::digit(5), vk::clear, vk::letter('K')},
    {vk::numpad(8), vk::digit(8), vk::up, vk::letter('I')},
    {vk::subtract, vk::minus, 0, vk::letter('P')},
    {vk::add, vk::equals, 0, vk::semicolon},
}};

constexpr const ActionKeys& actionKeys(GameAction action) { return keyTable[static_cast<std::size_t>(action)]; }

// The action's key in a column; the pad's is the one a key of the player's own,
// or a gamepad's button, is played as.
constexpr int tableKey(GameAction action, KeyColumn column = KeyColumn::pad)
{
    return actionKeys(action)[static_cast<std::size_t>(column)];
}

// The action a key of the table does.
constexpr std::optional<GameAction> actionOfKey(int code)
{
    if (code == 0)
        return std::nullopt;
    for (int a = 0; a < gameActionCount; ++a)
        for (const int key : keyTable[static_cast<std::size_t>(a)])
            if (key == code)
                return static_cast<GameAction>(a);
    return std::nullopt;
}

// The engine's own keys beside the table's: they show or hide the piece
// statistics, cycle the preview, switch the sound, and start a game.
inline constexpr int statsKey = vk::letter('T');
inline constexpr int nextKey = vk::letter('N');
inline constexpr int soundKey = vk::letter('S');
inline constexpr int startKey = vk::enter;

} // namespace gravitix
