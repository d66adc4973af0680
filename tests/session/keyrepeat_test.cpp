#include "session/keyrepeat.h"

#include "engine/keycodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gravitix {
namespace {

// Holds one key for `holdMs` on a fake clock that steps `stepMs` at a time (a
// busy machine's timer comes late), as the window does: the press moves once,
// every due repeat moves, and the release makes what was due by then.
std::vector<int> hold(int code, int holdMs, const Settings& timing, int stepMs)
{
    std::int64_t now = 1000;
    KeyRepeat repeat([&now] { return now; });
    repeat.setTiming(timing);
    std::vector<int> moves{code};
    EXPECT_TRUE(repeat.press(code));
    const std::int64_t end = now + holdMs;
    while ((now = std::min(end, now + stepMs)) < end)
        for (int move : repeat.due())
            moves.push_back(move);
    for (int move : repeat.release(code))
        moves.push_back(move);
    EXPECT_FALSE(repeat.nextDue().has_value());
    return moves;
}

Settings timing(int sideDelay, int sideInterval, int downDelay = 100, int downInterval = 40)
{
    Settings settings;
    settings.ownKeyRepeat = true;
    settings.sideDelay = sideDelay;
    settings.sideInterval = sideInterval;
    settings.downDelay = downDelay;
    settings.downInterval = downInterval;
    return settings;
}

// A hold of T ms makes 1 + the repeats at delay, delay + interval, ... up to T
// (the first waits an interval when there is no delay), whatever the clock's steps.
TEST(KeyRepeat, AHoldMakesExactlyTheMovesItsTimingSays)
{
    struct Case {
        int code;
        int holdMs;
        int delay;
        int interval;
        int moves;
    };
    const Case cases[] = {
        {vk::left, 0, 170, 50, 1},         {vk::left, 169, 170, 50, 1},     {vk::left, 170, 170, 50, 2},
        {vk::left, 219, 170, 50, 2},       {vk::left, 220, 170, 50, 3},     {vk::right, 1000, 170, 50, 18},
        {vk::letter('J'), 500, 0, 1, 501}, {vk::numpad(6), 500, 0, 200, 3}, {vk::digit(4), 1000, 1000, 200, 2},
        {vk::letter('L'), 999, 1000, 1, 1}, {vk::right, 333, 100, 7, 35},
    };
    for (const int step : {1, 13, 250}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "key " << c.code << " held " << c.holdMs << " ms, " << c.delay << "/"
                                            << c.interval << ", step " << step);
            const std::vector<int> moves = hold(c.code, c.holdMs, timing(c.delay, c.interval), step);
            EXPECT_EQ(static_cast<int>(moves.size()), c.moves);
            EXPECT_EQ(std::count(moves.begin(), moves.end(), c.code), c.moves);
        }
    }
}

// The down keys have a timing of their own.
TEST(KeyRepeat, DownFollowsItsOwnTiming)
{
    const Settings settings = timing(1000, 200, 30, 10);
    for (const int code : {vk::down, vk::numpad(2), vk::digit(2), vk::letter('M')}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(hold(code, 100, settings, 1).size(), 1u + 8u); // 30, 40, ..., 100
        EXPECT_EQ(hold(vk::left, 100, settings, 1).size(), 1u);
    }
}

// An interval of 0 goes straight to the wall, once, after the delay.
TEST(KeyRepeat, NoIntervalGoesToTheWallOnce)
{
    const Settings settings = timing(80, 0);
    EXPECT_EQ(hold(vk::left, 79, settings, 1), std::vector<int>{vk::left});
    EXPECT_EQ(hold(vk::left, 2000, settings, 1), (std::vector<int>{vk::left, vk::home}));
    EXPECT_EQ(hold(vk::letter('L'), 2000, settings, 7), (std::vector<int>{vk::letter('L'), vk::pageUp}));
    EXPECT_EQ(hold(vk::right, 0, timing(0, 0), 1), (std::vector<int>{vk::right, vk::pageUp}));
}

// Keys that are not moves never repeat; the key pressed last takes the repeat
// over, and letting go of the earlier one does not stop it; losing the keyboard
// stops everything.
TEST(KeyRepeat, OnlyTheLastMoveKeyRepeats)
{
    std::int64_t now = 0;
    KeyRepeat repeat([&now] { return now; });
    repeat.setTiming(timing(100, 50));
    for (const int code : {vk::up, vk::space, vk::numpad(5), vk::letter('P'), vk::home, vk::enter}) {
        EXPECT_FALSE(repeat.press(code)) << code;
        EXPECT_FALSE(repeat.nextDue().has_value()) << code;
    }
    ASSERT_TRUE(repeat.press(vk::left));
    now = 60;
    ASSERT_TRUE(repeat.press(vk::right));
    EXPECT_TRUE(repeat.release(vk::left).empty());
    now = 160;
    EXPECT_EQ(repeat.due(), std::vector<int>{vk::right});
    EXPECT_EQ(repeat.nextDue(), 210);
    // A turn while moving stops the move's repeat, as the desktop's does.
    EXPECT_FALSE(repeat.press(vk::up));
    now = 400;
    EXPECT_TRUE(repeat.due().empty());

    ASSERT_TRUE(repeat.press(vk::left));
    repeat.releaseAll();
    now = 1000;
    EXPECT_TRUE(repeat.due().empty());
    EXPECT_TRUE(repeat.release(vk::left).empty());
}

} // namespace
} // namespace gravitix
