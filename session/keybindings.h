#pragma once

#include "engine/keytable.h"

#include <array>
#include <optional>
#include <string>

namespace gravitix {

inline constexpr int playerKeysPerAction = 2;

// What the program does with a key it keeps for itself, beside the actions of
// the game's key table.
enum class KeptFor { stats, next, sound, start, settings, games, closeWindow };
struct KeptKey {
    int code;
    KeptFor use;
};
// The keys no player's key may take: the engine's own (T, N, S, Enter) and the
// windows' (F2 opens the settings, F3 the games, Escape closes a window and
// ends a replay). The main window opens its windows by this list.
inline constexpr std::array<KeptKey, 7> keptKeys = {{
    {statsKey, KeptFor::stats},
    {nextKey, KeptFor::next},
    {soundKey, KeptFor::sound},
    {startKey, KeptFor::start},
    {vk::f2, KeptFor::settings},
    {vk::f3, KeptFor::games},
    {vk::escape, KeptFor::closeWindow},
}};
std::optional<KeptFor> keptFor(int code);

// The player's own keys: up to two an action beside the design's, each a
// virtual-key code by physical key; 0 is none.
using PlayerKeys = std::array<std::array<int, playerKeysPerAction>, gameActionCount>;

// How the action is named to the player ("turn left") and in the settings file ("TurnLeft").
const char* actionName(GameAction action);
const char* actionKey(GameAction action);

// Whether a key of the keyboard has that virtual-key code.
bool isKeyCode(int code);

// Why the key cannot be bound to the action, for the player ("That key is kept
// for turn left."), or an empty text when it can: the kept keys, the key
// table's keys of every action and the player's keys of the others are taken.
std::string keyRefusal(const PlayerKeys& keys, GameAction action, int code);

// The key the game is handed for a key pressed: the design's first key of the
// action the player bound it to, so that recordings and the repeat know it;
// any other key as it is.
int gameKeyFor(const PlayerKeys& keys, int code);

// The name of a key on a US keyboard ("J", "Left", "Pad 4", "F5").
std::string keyName(int code);

} // namespace gravitix
