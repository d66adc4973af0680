#pragma once

#include <cstdint>
#include <optional>
#include <random>

namespace gravitix {

// Where the engine's random draws come from.
class Random {
public:
    virtual ~Random() = default;
    // A uniform single-precision number in [0, 1).
    virtual float draw() = 0;
    // Called at every new game.
    virtual void reseed() = 0;
};

// The built-in generator: a Mersenne Twister, each draw the top 24 bits of one
// output. The game deals from it and the sim's seed lines seed it, so one seed
// gives the same draws in both. A new game does not reseed it by itself.
class SeededRandom : public Random {
public:
    SeededRandom() = default;
    explicit SeededRandom(std::uint32_t value) { seed(value); }

    void seed(std::uint32_t value)
    {
        generator.seed(value);
        seededWith = value;
    }
    // A uniform float in [0, 1).
    float uniformFloat() { return static_cast<float>(generator() >> 8) * 0x1p-24f; }
    // The seed of the last seed() (the Mersenne Twister's default before any).
    std::uint32_t lastSeed() const { return seededWith; }

    float draw() override { return uniformFloat(); }
    void reseed() override {}

private:
    std::mt19937 generator;
    std::uint32_t seededWith = std::mt19937::default_seed;
};

// A seed from the time of day, different from one microsecond to the next.
std::uint32_t timeOfDaySeed();

// The game's generator: the built-in one, reseeded at every new game from the
// time of day, or from a seed forced for that one game, so that a recorded game
// can be dealt again.
class TimeSeededRandom : public Random {
public:
    float draw() override { return generator.uniformFloat(); }
    void reseed() override;

    // The seed the current game was dealt from; before the first game, the one
    // the generator started from.
    std::uint32_t lastSeed() const { return generator.lastSeed(); }
    // The next new game is dealt from this seed; the games after it go back to
    // the time of day.
    void forceNextSeed(std::uint32_t seed) { forcedSeed = seed; }

private:
    SeededRandom generator;
    std::optional<std::uint32_t> forcedSeed;
};

} // namespace gravitix
