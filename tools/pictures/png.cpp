/*
 * Encodes a Picture as an indexed-colour PNG. writePng gathers the distinct colours into a
 * palette, rewrites the pixels as palette indices, then wraps header, palette, optional
 * transparency and pixel data as chunks. The helpers only append to byte vectors, so the order of
 * calls is the order of bytes in the file. A CRC closes each chunk, while an Adler-32 closes the
 * zlib stream inside the pixel chunk.
 */
#include "tools/pictures/picture.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <stdexcept>

namespace gravitix::pictures {

namespace {

using Bytes = std::vector<std::uint8_t>;

void appendBigEndian(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Sums the bytes from index from to the end, so a chunk can be checked in place. The register
// starts as all ones and is inverted at the end, as PNG requires.
std::uint32_t crc32(const Bytes& bytes, std::size_t from)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t adler32(const Bytes& bytes)
{
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : bytes) {
        // Reducing at every byte keeps both sums below 65521, so b fits the upper 16 bits of the
        // result. A single zero byte gives a = 1 and b = 1, hence 0x00010001.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void appendChunk(Bytes& png, const char (&type)[5], const Bytes& data)
{
    appendBigEndian(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length field, because the CRC covers only type and data. The type's
    // terminating zero is left out too.
    const std::size_t crcFrom = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendBigEndian(png, crc32(png, crcFrom));
}

// A zlib stream of stored blocks: the icons are small, and no compression
// library is needed to write them.
Bytes zlibStored(const Bytes& raw)
{
    constexpr std::size_t maxBlock = 65535;
    Bytes out{0x78, 0x01};
    std::size_t at = 0;
    // The body runs at least once, so empty input still yields the final block a stream needs.
    // 70000 bytes become a block of 65535 with flag 0 and one of 4465 with flag 1; exactly 65535
    // bytes make one final block.
    do {
        const std::size_t length = std::min(maxBlock, raw.size() - at);
        const bool final = at + length == raw.size();
        out.push_back(final ? 1 : 0);
        const auto len = static_cast<std::uint16_t>(length);
        const auto nlen = static_cast<std::uint16_t>(~len);
        // The length and its complement go low byte first, unlike the big-endian checksum at the
        // end.
        out.insert(out.end(), {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                               static_cast<std::uint8_t>(nlen), static_cast<std::uint8_t>(nlen >> 8)});
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    appendBigEndian(out, adler32(raw));
    return out;
}

} // namespace

void writePng(const Picture& picture, const std::string& path)
{
    // The transparent colour, when there is one, takes index 0, so that the
    // transparency chunk needs a single entry.
    std::map<Colour, std::uint8_t> indices;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            indices.emplace(picture.at(x, y), 0);
    if (indices.size() > 256)
        throw std::runtime_error("too many colours for " + path);
    Bytes palette;
    int next = 0;
    // Indices follow the map's key order, and the palette grows in the same pass, so entry n is
    // always the colour of index n.
    for (auto& [colour, index] : indices) {
        index = static_cast<std::uint8_t>(next++);
        for (const int shift : {16, 8, 0})
            palette.push_back(static_cast<std::uint8_t>(colour >> shift));
    }

    Bytes header;
    appendBigEndian(header, static_cast<std::uint32_t>(picture.width()));
    appendBigEndian(header, static_cast<std::uint32_t>(picture.height()));
    // 8 bits per palette index, no interlacing.
    header.insert(header.end(), {8, 3, 0, 0, 0});

    Bytes raw;
    for (int y = 0; y < picture.height(); ++y) {
        raw.push_back(0); // each row unfiltered
        for (int x = 0; x < picture.width(); ++x)
            raw.push_back(indices.at(picture.at(x, y)));
    }

    // PLTE has to precede tRNS, and both have to precede IDAT.
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    appendChunk(png, "IHDR", header);
    appendChunk(png, "PLTE", palette);
    if (indices.count(transparent) != 0)
        appendChunk(png, "tRNS", Bytes{0});
    appendChunk(png, "IDAT", zlibStored(raw));
    appendChunk(png, "IEND", Bytes{});

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace gravitix::pictures
