/*
 * Writes samples as a WAVE file in one forward pass: every size in the header is worked out from
 * the sample count beforehand, so nothing is patched afterwards. All numbers go through put16,
 * which fixes the byte order.
 */
#include "tools/sounds/wave.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace gravitix::sounds {

namespace {

constexpr std::uint16_t pcmFormat = 1;
constexpr std::uint16_t channels = 1;
constexpr std::uint16_t bitsPerSample = 16;
constexpr std::uint16_t bytesPerSample = bitsPerSample / 8;
constexpr std::uint32_t formatChunkSize = 16;
// "WAVE", the format chunk with its header, and the data chunk's header.
constexpr std::uint32_t headerBytesAfterRiff = 4 + (8 + formatChunkSize) + 8;
// Scaling by 32767 maps -1 to -32767 and 1 to 32767, so both ends fit in 16 bits.
constexpr double fullScale = 32767.0;

// RIFF numbers are little-endian whatever the machine.
void put16(std::ofstream& out, std::uint16_t value)
{
    // Low byte first: 0x1234 is written as 0x34, 0x12.
    const char bytes[] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    out.write(bytes, sizeof bytes);
}

void put32(std::ofstream& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xFFFF));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

std::int16_t toPcm(float sample)
{
    const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
    return static_cast<std::int16_t>(std::lround(clamped * fullScale));
}

} // namespace

void writeWave(const Samples& samples, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * bytesPerSample);
    out.write("RIFF", 4);
    // Counts the bytes after this field: 36 of header plus the data, so 100 samples give 236.
    put32(out, headerBytesAfterRiff + dataBytes);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, formatChunkSize);
    put16(out, pcmFormat);
    put16(out, channels);
    put32(out, sampleRate);
    put32(out, sampleRate * channels * bytesPerSample);
    put16(out, channels * bytesPerSample);
    put16(out, bitsPerSample);
    out.write("data", 4);
    put32(out, dataBytes);
    for (const float sample : samples)
        put16(out, static_cast<std::uint16_t>(toPcm(sample)));
    // A failed stream stays failed, so this one check also catches errors from the writes above.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

} // namespace gravitix::sounds
