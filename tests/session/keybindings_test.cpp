#include "session/keybindings.h"
#include "session/settings.h"

#include "engine/keycodes.h"

#include <gtest/gtest.h>

#include <string>

namespace gravitix {
namespace {

// A key is refused when the game keeps it for something else, with a message
// that names what has it; a key nothing has is free for any action.
TEST(KeyBindings, AKeyInUseIsRefusedNamingWhatHasIt)
{
    PlayerKeys keys{};
    keys[static_cast<std::size_t>(GameAction::drop)][0] = 'A';
    struct Case {
        GameAction action;
        int code;
        const char* refusal;
    };
    const Case cases[] = {
        {GameAction::left, 'Q', ""},
        {GameAction::turnRight, vk::numpad(1), ""},
        {GameAction::drop, 'A', ""},
        {GameAction::left, 'A', "That key is kept for drop."},
        {GameAction::drop, 'J', "That key is kept for left."},
        {GameAction::left, 'J', "That key is kept for left."},
        {GameAction::turnLeft, vk::up, "That key is kept for turn right."},
        {GameAction::down, vk::semicolon, "That key is kept for mirror top-bottom."},
        {GameAction::down, vk::minus, "That key is kept for mirror left-right."},
        {GameAction::left, 'T', "That key is reserved."},
        {GameAction::left, 'N', "That key is reserved."},
        {GameAction::left, 'S', "That key is reserved."},
        {GameAction::left, vk::enter, "That key is reserved."},
        {GameAction::left, 113, "That key is reserved."},
        {GameAction::left, 0, "That is no key of the keyboard."},
        {GameAction::left, 300, "That is no key of the keyboard."},
        {GameAction::left, 1, "That is no key of the keyboard."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << actionName(c.action) << " " << c.code);
        EXPECT_EQ(keyRefusal(keys, c.action, c.code), c.refusal);
    }
}

// A key of the player's own is played as the design's first key of its action,
// the one the engine and the key repeat know; every other key stays itself.
// No key the program keeps for itself, the windows' keys among them, nor any
// key of the game's table, can be a player's key of any action: such a key
// would never reach the game.
TEST(KeyBindings, EveryKeptKeyAndEveryTableKeyIsRefused)
{
    const PlayerKeys none{};
    for (int a = 0; a < gameActionCount; ++a) {
        const auto action = static_cast<GameAction>(a);
        for (const KeptKey& kept : keptKeys)
            EXPECT_EQ(keyRefusal(none, action, kept.code), "That key is reserved.") << keyName(kept.code) << " for " << actionName(action);
        for (const ActionKeys& keys : keyTable)
            for (const int code : keys) {
                if (code != 0) {
                    EXPECT_NE(keyRefusal(none, action, code), "") << keyName(code) << " for " << actionName(action);
                }
            }
    }
    EXPECT_EQ(keptFor(vk::f3), KeptFor::games);
    EXPECT_EQ(keyRefusal(none, GameAction::left, vk::f(4)), "");
}

TEST(KeyBindings, APlayersKeyPlaysAsTheDesignsKeyOfItsAction)
{
    PlayerKeys keys{};
    keys[static_cast<std::size_t>(GameAction::left)] = {'A', vk::numpad(1)};
    keys[static_cast<std::size_t>(GameAction::mirrorTopBottom)][1] = 'Q';
    keys[static_cast<std::size_t>(GameAction::rightWall)][0] = 35;
    EXPECT_EQ(gameKeyFor(keys, 'A'), vk::numpad(4));
    EXPECT_EQ(gameKeyFor(keys, vk::numpad(1)), vk::numpad(4));
    EXPECT_EQ(gameKeyFor(keys, 'Q'), vk::add);
    EXPECT_EQ(gameKeyFor(keys, 35), vk::numpad(9));
    EXPECT_EQ(gameKeyFor(keys, 'J'), 'J');
    EXPECT_EQ(gameKeyFor(keys, 0), 0);
    EXPECT_EQ(gameKeyFor(PlayerKeys{}, 'A'), 'A');
}

// The file's keys go through the same refusal: a taken, reserved or unknown
// key is dropped with a word, the others are kept.
TEST(KeyBindings, TheFilesKeysAreCheckedAsTheWindowChecksThem)
{
    const SettingsRead read = readSettings("[Keys]\nLeft1=65\nDrop1=65\nTurnLeft1=84\nTurnLeft2=81\nRight2=999\n"
                                           "MirrorTopBottom1=74\nDown2=0\n");
    EXPECT_EQ(read.settings.keys[static_cast<std::size_t>(GameAction::left)][0], 'A');
    EXPECT_EQ(read.settings.keys[static_cast<std::size_t>(GameAction::drop)][0], 0);
    EXPECT_EQ(read.settings.keys[static_cast<std::size_t>(GameAction::turnLeft)][0], 0);
    EXPECT_EQ(read.settings.keys[static_cast<std::size_t>(GameAction::turnLeft)][1], 'Q');
    EXPECT_EQ(read.settings.keys[static_cast<std::size_t>(GameAction::mirrorTopBottom)][0], 0);
    ASSERT_EQ(read.problems.size(), 4u);
    EXPECT_EQ(read.problems[0], "Keys/Drop1: That key is kept for left.");

    Settings saved;
    saved.keys[static_cast<std::size_t>(GameAction::turnRight)][1] = vk::numpad(3);
    EXPECT_EQ(readSettings(settingsBytes(std::nullopt, Settings{}, saved)).settings, saved);
}

} // namespace
} // namespace gravitix
