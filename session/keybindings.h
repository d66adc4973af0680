#pragma once

#include <array>
#include <string>

namespace gravitix {

// The actions of the game's key table, in its order.
enum class GameAction { left, right, leftWall, rightWall, down, drop, turnLeft, turnRight, mirrorLeftRight, mirrorTopBottom };
inline constexpr int gameActionCount = 10;
inline constexpr int playerKeysPerAction = 2;

// The player's own keys: up to two an action beside the design's, each a
// virtual-key code by physical key; 0 is none.
using PlayerKeys = std::array<std::array<int, playerKeysPerAction>, gameActionCount>;

// How the action is named to the player ("turn left") and in the settings file ("TurnLeft").
const char* actionName(GameAction action);
const char* actionKey(GameAction action);

// Whether a key of the keyboard has that virtual-key code.
bool isKeyCode(int code);

// Why the key cannot be bound to the action, for the player ("That key is kept
// for turn left."), or an empty text when it can: the keys the game reserves
// (T, N, S, Enter, F2, Escape), the design's keys of every action and the
// player's keys of the others are taken.
std::string keyRefusal(const PlayerKeys& keys, GameAction action, int code);

// The key the game is handed for a key pressed: the design's first key of the
// action the player bound it to, so that recordings and the repeat know it;
// any other key as it is.
int gameKeyFor(const PlayerKeys& keys, int code);

// The name of a key on a US keyboard ("J", "Left", "Pad 4", "F5").
std::string keyName(int code);

} // namespace gravitix
