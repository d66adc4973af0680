#pragma once

#include "engine/random.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace gravitix::testing {

// Hands out a fixed list of draws; a draw past its end fails the test, so a
// test also pins down how many draws an operation takes.
class ScriptedRandom : public Random {
public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<float> draws) : draws(std::move(draws)) {}

    float draw() override
    {
        if (next >= draws.size()) {
            ADD_FAILURE() << "ran out of scripted draws after " << draws.size();
            return 0.0f;
        }
        return draws[next++];
    }
    void reseed() override { ++reseeds; }

    void add(std::initializer_list<float> more) { draws.insert(draws.end(), more); }
    std::size_t remaining() const { return draws.size() - next; }
    std::size_t used() const { return next; }

    int reseeds = 0;

private:
    std::vector<float> draws;
    std::size_t next = 0;
};

// Draws from the built-in generator; a reseed moves on to the next seed, so a
// run is the same every time.
class SeedPerGameRandom : public Random {
public:
    explicit SeedPerGameRandom(std::uint32_t seed) : seed(seed), generator(seed) {}
    float draw() override { return generator.uniformFloat(); }
    void reseed() override { generator.seed(++seed); }

private:
    std::uint32_t seed;
    SeededRandom generator;
};

} // namespace gravitix::testing
