#pragma once

#include "tools/sounds/synth.h"

#include <string>

namespace gravitix::sounds {

// Writes a RIFF/WAVE file: 16-bit PCM, one channel, sampleRate samples a second.
// Samples outside [-1, 1] are clamped. Throws std::runtime_error when the file cannot be written.
void writeWave(const Samples& samples, const std::string& path);

} // namespace gravitix::sounds
