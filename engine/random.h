#pragma once

#include <cstdint>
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

// A uniform float in [0, 1) from 24 bits of one Mersenne Twister output.
inline float uniformFloat(std::mt19937& generator)
{
    return static_cast<float>(generator() >> 8) * 0x1p-24f;
}

// The game's generator: reseeded from the time of day at every new game.
class TimeSeededRandom : public Random {
public:
    float draw() override { return uniformFloat(generator); }
    void reseed() override;

private:
    std::mt19937 generator;
};

} // namespace gravitix
