#include "engine/random.h"

#include <gtest/gtest.h>

namespace gravitix {
namespace {

// The next draws of both generators are the same.
void expectSameDraws(Random& a, Random& b)
{
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(a.draw(), b.draw()) << "draw " << i;
}

TEST(TimeSeededRandom, DealsOneGameFromAForcedSeedAndTellsTheSeedOfEveryGame)
{
    TimeSeededRandom game;
    game.forceNextSeed(56);
    game.reseed();
    EXPECT_EQ(game.lastSeed(), 56u);
    SeededRandom fromSeed(56);
    expectSameDraws(game, fromSeed);

    // The next game is dealt from the time of day again, from the seed it tells.
    game.reseed();
    EXPECT_NE(game.lastSeed(), 56u);
    SeededRandom told(game.lastSeed());
    expectSameDraws(game, told);
}

TEST(SeededRandom, DrawsTheTopTwentyFourBitsOfEachOutput)
{
    // The Mersenne Twister's first outputs from its default seed, 5489, are
    // 3499211612 and 581869302.
    SeededRandom generator;
    EXPECT_EQ(generator.lastSeed(), 5489u);
    EXPECT_EQ(generator.uniformFloat(), static_cast<float>(3499211612u >> 8) / 16777216.0f);
    EXPECT_EQ(generator.uniformFloat(), static_cast<float>(581869302u >> 8) / 16777216.0f);
    // A new game does not reseed it: only seed() does.
    generator.reseed();
    generator.seed(5489);
    EXPECT_EQ(generator.uniformFloat(), static_cast<float>(3499211612u >> 8) / 16777216.0f);
}

} // namespace
} // namespace gravitix
