#pragma once

// Reads the game's wave files back for the tests, independently of the code that wrote them.

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace gravitix::testing {

struct Wave {
    std::string error; // Empty when the file was read; otherwise what is wrong with it.
    int format = 0;
    int channels = 0;
    int sampleRate = 0;
    int byteRate = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples;

    double seconds() const { return sampleRate == 0 ? 0.0 : static_cast<double>(samples.size()) / sampleRate; }
};

namespace detail {

inline std::uint32_t little(const std::vector<unsigned char>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    return value;
}

inline Wave failed(const std::string& why)
{
    Wave wave;
    wave.error = why;
    return wave;
}

} // namespace detail

// Walks the RIFF chunks, so a file with extra chunks still reads; the samples are
// taken as 16-bit little-endian whatever the header says, and the tests check the header.
inline Wave readWave(const std::string& path)
{
    using detail::little;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return detail::failed("cannot open " + path);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto text = [&](std::size_t at) { return std::string(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at) + 4); };
    if (bytes.size() < 12 || text(0) != "RIFF" || text(8) != "WAVE")
        return detail::failed("not a RIFF/WAVE file");
    if (little(bytes, 4, 4) != bytes.size() - 8)
        return detail::failed("the RIFF size does not match the file's length");

    Wave wave;
    bool sawFormat = false;
    bool sawData = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = text(at);
        const std::size_t size = little(bytes, at + 4, 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size())
            return detail::failed("chunk " + id + " runs past the end of the file");
        if (id == "fmt " && size >= 16) {
            sawFormat = true;
            wave.format = static_cast<int>(little(bytes, body, 2));
            wave.channels = static_cast<int>(little(bytes, body + 2, 2));
            wave.sampleRate = static_cast<int>(little(bytes, body + 4, 4));
            wave.byteRate = static_cast<int>(little(bytes, body + 8, 4));
            wave.blockAlign = static_cast<int>(little(bytes, body + 12, 2));
            wave.bitsPerSample = static_cast<int>(little(bytes, body + 14, 2));
        } else if (id == "data") {
            sawData = true;
            if (size % 2 != 0)
                return detail::failed("the data chunk holds half a sample");
            for (std::size_t i = body; i < body + size; i += 2)
                wave.samples.push_back(static_cast<std::int16_t>(little(bytes, i, 2)));
        }
        at = body + size + size % 2; // Chunks are padded to an even length.
    }
    if (!sawFormat || !sawData)
        return detail::failed("no format or no data chunk");
    return wave;
}

} // namespace gravitix::testing
