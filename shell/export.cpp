/*
 * Steps a replay through the main window and collects its pictures as the frames of a GIF. A
 * picture waits in pending until the next one is taken, because only then is it known how long it
 * was shown. The movie is built in memory and handed to writeExport after the replay has ended
 * without a problem.
 */
#include "shell/export.h"

#include "movie/gif.h"
#include "session/exportfile.h"
#include "session/safefile.h"
#include "session/tape.h"
#include "shell/frmgravitix.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace gravitix {

namespace {

// At most 25 frames a second of the picture.
constexpr double shortestFrameMs = 40;
// No frame stays longer, as no wait of a replay does at ×1.
constexpr double longestFrameMs = 2000;
// The last picture stays a while before the loop starts again.
constexpr int lastFrameCentiseconds = 300;

// The image must have 32-bit pixels, as its rows are read as such. The result is packed: row y
// starts at y * width.
std::vector<std::uint32_t> pixelsOf(const QImage& image)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        std::copy_n(row, image.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width());
    }
    return pixels;
}

} // namespace

int exportReplay(FrmGravitix& window, const Session& session, Reel reel, const QString& out, double pace, bool replace)
{
    const std::string path = localPath(out);
    // Copied before reel is moved into the window, as writeExport needs the name afterwards.
    const QString recording = reel.file;
    window.startReplay(std::move(reel));
    window.show();
    QImage first = window.clientPicture();
    GifMovie movie(first.width(), first.height());
    std::vector<std::uint32_t> pending = pixelsOf(first);
    double pendingAt = window.replayTime();
    auto keep = [&](double until) {
        // A wait of 6000 ms at pace 2 would last 3000 ms; it is cut to 2000 and stored as 200
        // centiseconds.
        const double shown = std::min((until - pendingAt) / pace, longestFrameMs);
        movie.addFrame(pending, static_cast<int>(std::lround(shown / 10)));
    };
    while (window.playReplayEvent()) {
        const double now = window.replayTime();
        // The limit is on shown time: at pace 2, events less than 80 ms of the recording after the
        // pending picture get no frame.
        if ((now - pendingAt) / pace < shortestFrameMs)
            continue;
        keep(now);
        pending = pixelsOf(window.clientPicture());
        pendingAt = now;
    }
    if (!window.replayProblem().empty()) {
        std::fprintf(stderr, "gravitix: cannot export the replay: it stops at %s\n", window.replayProblem().c_str());
        return 2;
    }
    keep(window.replayTime());
    // Taken afresh, so the final state is shown even if its event came too soon for a frame.
    movie.addFrame(pixelsOf(window.clientPicture()), lastFrameCentiseconds);
    if (const std::string problem = writeExport(session, recording, out, movie.bytes(), replace); !problem.empty()) {
        std::fprintf(stderr, "gravitix: cannot write %s: %s\n", path.c_str(), problem.c_str());
        return 1;
    }
    return 0;
}

} // namespace gravitix
