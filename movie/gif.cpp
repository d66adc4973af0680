/*
 * Collects whole pictures as changed rectangles and writes them out as one looping GIF. addFrame
 * compares each picture with the last one kept in shown, cuts out the box around the differences
 * and turns it into a palette and palette indices. bytes then sends the stored frames through
 * giflib into a string. The two share the frames list, whose order is the playing order, since
 * each box is laid over what earlier frames drew. bytes changes no member, so it can be called
 * between additions.
 */
#include "movie/gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <unordered_map>

namespace gravitix {

namespace {

constexpr std::uint32_t rgb(std::uint32_t pixel) { return pixel & 0xffffffu; }

// Squared distance over red, green and blue: 0x102030 against 0x112032 gives 1 + 0 + 4 = 5. No
// root is needed because results are only compared with each other, and the largest, 3 × 255 ×
// 255, fits an int.
int distance(std::uint32_t a, std::uint32_t b)
{
    const int dr = static_cast<int>((a >> 16) & 0xff) - static_cast<int>((b >> 16) & 0xff);
    const int dg = static_cast<int>((a >> 8) & 0xff) - static_cast<int>((b >> 8) & 0xff);
    const int db = static_cast<int>(a & 0xff) - static_cast<int>(b & 0xff);
    return dr * dr + dg * dg + db * db;
}

// Write callback for giflib, which passes back the string given to EGifOpen as UserData. Returning
// the full length reports that everything was written.
int appendBytes(GifFileType* gif, const GifByteType* data, int length)
{
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

} // namespace

GifMovie::GifMovie(int width, int height) : width(width), height(height) {}

// pixels must hold width × height values, since it is indexed without a length check.
void GifMovie::addFrame(const std::vector<std::uint32_t>& pixels, int centiseconds)
{
    // The part that changed since the frame before; the whole of the first.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
            // Alpha is left out of the comparison, so a pixel that differs only there counts as
            // unchanged. While shown is empty every pixel counts as changed.
            if (!shown.empty() && rgb(shown[at]) == rgb(pixels[at]))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    if (right < 0) {
        // Nothing changed: the frame before stays the longer.
        if (!frames.empty())
            frames.back().centiseconds += centiseconds;
        return;
    }
    shown = pixels;
    // The edges are inclusive, hence the + 1: left 3 and right 5 make a width of 3.
    Frame frame{left, top, right - left + 1, bottom - top + 1, std::max(centiseconds, 2), {}, {}};
    // The part's colours, commonest first (the lower colour first among equals).
    std::unordered_map<std::uint32_t, int> counts;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            ++counts[rgb(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)])];
    std::vector<std::pair<std::uint32_t, int>> byCount(counts.begin(), counts.end());
    // The map hands out its entries in no fixed order, so the tie-break on the colour is what
    // keeps the palette the same from run to run.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second != b.second ? a.second > b.second : a.first < b.first; });
    for (std::size_t n = 0; n < byCount.size() && n < 256; ++n)
        frame.colours.push_back(byCount[n].first);
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    for (std::size_t n = 0; n < frame.colours.size(); ++n)
        index[frame.colours[n]] = static_cast<std::uint8_t>(n);
    frame.indices.reserve(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const std::uint32_t colour = rgb(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]);
            auto found = index.find(colour);
            // Only colours beyond the 256 in the palette get here. The nearest entry is remembered
            // in index, so each such colour is searched for once; among equally near entries the
            // commonest wins, as only a smaller distance replaces it.
            if (found == index.end()) {
                std::size_t nearest = 0;
                for (std::size_t n = 1; n < frame.colours.size(); ++n)
                    if (distance(colour, frame.colours[n]) < distance(colour, frame.colours[nearest]))
                        nearest = n;
                found = index.emplace(colour, static_cast<std::uint8_t>(nearest)).first;
            }
            frame.indices.push_back(found->second);
        }
    frames.push_back(std::move(frame));
}

std::string GifMovie::bytes() const
{
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    if (gif == nullptr)
        return {};
    // Looping and delays are GIF89a extensions, so the version is chosen before the screen
    // descriptor writes the header.
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 8, 0, nullptr);
    // Loops for ever.
    static const GifByteType netscape[] = "NETSCAPE2.0";
    static const GifByteType loop[] = {1, 0, 0};
    EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, 11, netscape);
    EGifPutExtensionBlock(gif, 3, loop);
    EGifPutExtensionTrailer(gif);
    for (const Frame& frame : frames) {
        GraphicsControlBlock control{};
        // Earlier pixels have to stay on screen, because a frame covers only the box that changed.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.DelayTime = frame.centiseconds;
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&control, extension);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
        // A colour map holds a power of two colours, two at least.
        int size = 2;
        // Three colours give a map of 4, 200 give 256. The spare places stay black and no index
        // points to them.
        while (size < static_cast<int>(frame.colours.size()))
            size *= 2;
        std::vector<GifColorType> colours(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
        for (std::size_t n = 0; n < frame.colours.size(); ++n)
            colours[n] = GifColorType{static_cast<GifByteType>(frame.colours[n] >> 16), static_cast<GifByteType>(frame.colours[n] >> 8),
                                      static_cast<GifByteType>(frame.colours[n])};
        ColorMapObject* map = GifMakeMapObject(size, colours.data());
        EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, false, map);
        // EGifPutLine wants a writable line, while the stored indices are const here, so each row
        // is copied first.
        std::vector<GifPixelType> row(static_cast<std::size_t>(frame.width));
        for (int y = 0; y < frame.height; ++y) {
            std::copy_n(frame.indices.begin() + static_cast<std::ptrdiff_t>(y) * frame.width, frame.width, row.begin());
            EGifPutLine(gif, row.data(), frame.width);
        }
        GifFreeMapObject(map);
    }
    // Closing writes the end of the GIF through appendBytes, so out is complete only after this
    // call, which also frees gif.
    EGifCloseFile(gif, &error);
    return out;
}

} // namespace gravitix
