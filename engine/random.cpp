/*
 * Supplies the seed for each new game, from the clock or a forced value.
 */
#include "engine/random.h"

#include <chrono>

namespace gravitix {

std::uint32_t timeOfDaySeed()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    // Mixes the high bits into the low 32 that the cast keeps.
    return static_cast<std::uint32_t>(micros ^ (micros >> 32));
}

void TimeSeededRandom::reseed()
{
    generator.seed(forcedSeed.value_or(timeOfDaySeed()));
    forcedSeed.reset();
}

} // namespace gravitix
