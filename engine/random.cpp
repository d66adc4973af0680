#include "engine/random.h"

#include <chrono>

namespace gravitix {

void TimeSeededRandom::reseed()
{
    if (forcedSeed) {
        generator.seed(*forcedSeed);
        forcedSeed.reset();
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    generator.seed(static_cast<std::uint32_t>(micros ^ (micros >> 32)));
}

} // namespace gravitix
