// Reads the generated wave files back and checks them by their figures: format, length,
// level, silent ends, the chimes' pitch, and that every build writes the same bytes.

#include "tests/sounds/wave_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using gravitix::testing::readWave;
using gravitix::testing::Wave;

// Expected in every header, and used by estimatePitch to turn seconds into sample positions and
// lags into hertz.
constexpr int gameRate = 22050;
// The magnitude of the lowest 16-bit sample, so a peak divided by it never exceeds 1.0, which is 0
// dB.
constexpr double fullScale = 32768.0;

std::string chimeName(int number)
{
    // Two digits make five characters and the terminator, as in SND07; snprintf would cut a longer
    // name short rather than overrun the buffer.
    char name[8];
    std::snprintf(name, sizeof name, "SND%02d", number);
    return name;
}

std::vector<std::string> allNames()
{
    std::vector<std::string> names{"APPLAUSE", "DROP", "WATER", "BOMB"};
    // Both ends count, so there are 41 chimes and 45 names in all.
    for (int number = 0; number <= 40; ++number)
        names.push_back(chimeName(number));
    return names;
}

std::string pathOf(const std::string& folder, const std::string& name)
{
    return folder + "/" + name + ".WAV";
}

Wave readSound(const std::string& name)
{
    return readWave(pathOf(GRAVITIX_SOUND_DIR, name));
}

// Halving the level takes off about 6 dB. A level of 0 gives minus infinity, so a silent file
// fails the lower limit of the peak test.
double decibels(double level)
{
    return 20.0 * std::log10(level);
}

// The fundamental of a steady tone: the first strong peak of the normalised autocorrelation,
// refined between samples by a parabola through the peak and its neighbours.
double estimatePitch(const std::vector<std::int16_t>& samples, double fromSeconds, double toSeconds)
{
    const auto from = static_cast<std::size_t>(fromSeconds * gameRate);
    // Clamped to the end of the file, since a chime may be shorter than the window asked for.
    const auto to = std::min(samples.size(), static_cast<std::size_t>(toSeconds * gameRate));
    // Whole-number division gives lags of 4 to 220 samples, so pitches from about 100 Hz to 5500
    // Hz can be found.
    constexpr int shortestLag = gameRate / 5000;
    constexpr int longestLag = gameRate / 100;
    // Compares the window with itself lag samples later. Dividing by the energy of both parts
    // keeps the result between -1 and 1 however loud the tone is. A silent or empty window gives
    // 0/0, a NaN that fails every comparison below, so no peak is found.
    const auto correlation = [&](int lag) {
        double product = 0.0, head = 0.0, tail = 0.0;
        for (std::size_t i = from; i + static_cast<std::size_t>(lag) < to; ++i) {
            const double a = samples[i];
            const double b = samples[i + static_cast<std::size_t>(lag)];
            product += a * b;
            head += a * a;
            tail += b * b;
        }
        return product / std::sqrt(head * tail);
    };
    // Indexed directly by lag; one extra lag at either end gives the outermost candidates both
    // neighbours.
    std::vector<double> r(longestLag + 2);
    for (int lag = shortestLag - 1; lag <= longestLag + 1; ++lag)
        r[static_cast<std::size_t>(lag)] = correlation(lag);
    constexpr double strongPeak = 0.8;
    // Goes upwards and stops at the first peak, because multiples of the period correlate about as
    // well and would give a pitch one or more octaves too low.
    for (std::size_t lag = shortestLag; lag <= longestLag; ++lag) {
        if (r[lag] > strongPeak && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // With neighbours 0.90 and 0.94 around 0.98 at lag 25, bend is -0.12 and shift about
            // 0.17, so the pitch is 876 Hz instead of 882. Three equal values give a bend of 0,
            // which must not be divided by.
            const double bend = r[lag - 1] - 2.0 * r[lag] + r[lag + 1];
            const double shift = bend == 0.0 ? 0.0 : 0.5 * (r[lag - 1] - r[lag + 1]) / bend;
            return gameRate / (static_cast<double>(lag) + shift);
        }
    }
    // No peak was strong enough; 0 lies below the lowest pitch the chime test accepts, so it fails
    // there.
    return 0.0;
}

TEST(SoundFiles, AreSixteenBitMonoPcmAtTheGameRate)
{
    for (const std::string& name : allNames()) {
        SCOPED_TRACE(name);
        const Wave wave = readSound(name);
        // An unreadable file ends the whole test, since its other fields would mean nothing; the
        // checks below only record a failure and go on.
        ASSERT_EQ(wave.error, "");
        EXPECT_EQ(wave.format, 1);
        EXPECT_EQ(wave.channels, 1);
        EXPECT_EQ(wave.sampleRate, gameRate);
        EXPECT_EQ(wave.bitsPerSample, 16);
        EXPECT_EQ(wave.blockAlign, 2);
        EXPECT_EQ(wave.byteRate, gameRate * 2);
    }
}

TEST(SoundFiles, LastAsLongAsTheirEvent)
{
    struct Case {
        std::string name;
        double shortest, longest; // Seconds; the longest is excluded.
    };
    std::vector<Case> cases = {
        {"APPLAUSE", 1.0, 3.0},
        {"DROP", 0.15, 1.5},
        {"WATER", 0.3, 2.0},
        {"BOMB", 0.5, 3.0},
    };
    for (int number = 0; number <= 40; ++number)
        cases.push_back({chimeName(number), 0.2, 1.0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Wave wave = readSound(c.name);
        ASSERT_EQ(wave.error, "");
        EXPECT_GE(wave.seconds(), c.shortest);
        EXPECT_LT(wave.seconds(), c.longest);
    }
}

TEST(SoundFiles, PeakBelowFullScaleYetClearlyAudible)
{
    // As sample values, these limits let the peak lie between 8231 and 29204.
    constexpr double loudestDb = -1.0;
    constexpr double quietestDb = -12.0;
    for (const std::string& name : allNames()) {
        SCOPED_TRACE(name);
        const Wave wave = readSound(name);
        ASSERT_EQ(wave.error, "");
        ASSERT_FALSE(wave.samples.empty());
        int peak = 0;
        // Widened to int before abs, because 32768, the magnitude of the lowest sample, does not
        // fit in 16 bits.
        for (const std::int16_t sample : wave.samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        const double peakDb = decibels(peak / fullScale);
        EXPECT_LE(peakDb, loudestDb);
        EXPECT_GE(peakDb, quietestDb);
    }
}

// A sound that starts or stops away from zero clicks; a few samples at each end must be nearly silent.
TEST(SoundFiles, StartAndEndWithoutAClick)
{
    constexpr std::size_t edge = 4;
    // Two percent of full scale, cut down to 655.
    constexpr int nearlySilent = static_cast<int>(0.02 * fullScale);
    for (const std::string& name : allNames()) {
        SCOPED_TRACE(name);
        const Wave wave = readSound(name);
        ASSERT_EQ(wave.error, "");
        // Keeps the two edges from overlapping, and makes front() and back() valid.
        ASSERT_GT(wave.samples.size(), 2 * edge);
        EXPECT_EQ(wave.samples.front(), 0);
        EXPECT_EQ(wave.samples.back(), 0);
        for (std::size_t i = 0; i < edge; ++i) {
            SCOPED_TRACE(i);
            EXPECT_LE(std::abs(static_cast<int>(wave.samples[i])), nearlySilent);
            EXPECT_LE(std::abs(static_cast<int>(wave.samples[wave.samples.size() - 1 - i])), nearlySilent);
        }
    }
}

// A faster game (a lower number) rings higher, by an audible step each time.
TEST(Chimes, PitchRisesStepByStepFromTheSlowestToTheFastestGame)
{
    constexpr double steadyFrom = 0.05;
    constexpr double steadyTo = 0.35;
    // Each chime must be over one percent higher than the last: after 440 Hz, more than 444.4 Hz.
    constexpr double audibleStep = 1.01;
    constexpr double lowestBright = 200.0;
    constexpr double highestBright = 4000.0;
    double previous = 0.0;
    for (int number = 40; number >= 0; --number) {
        SCOPED_TRACE(chimeName(number));
        const Wave wave = readSound(chimeName(number));
        ASSERT_EQ(wave.error, "");
        const double pitch = estimatePitch(wave.samples, steadyFrom, steadyTo);
        SCOPED_TRACE(testing::Message() << "pitch " << pitch << " Hz after " << previous << " Hz");
        EXPECT_GE(pitch, lowestBright);
        EXPECT_LE(pitch, highestBright);
        // Chime 40 comes first and has nothing to be compared with.
        if (number < 40) {
            EXPECT_GT(pitch, previous * audibleStep);
        }
        previous = pitch;
    }
}

// A file that cannot be opened gives an empty result, not an error.
std::vector<char> contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every build must write the same files, so the generator may take no seed from the clock.
TEST(SoundGenerator, WritesTheSameBytesEveryTime)
{
    const std::filesystem::path again = std::filesystem::path(testing::TempDir()) / "gravitix-sounds-again";
    // Files left by an earlier run could otherwise be compared in place of new ones.
    std::filesystem::remove_all(again);
    std::filesystem::create_directories(again);
    // Both paths are quoted so that spaces in them survive the shell.
    const std::string command = std::string("\"") + GRAVITIX_SOUNDS_TOOL + "\" \"" + again.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const std::string& name : allNames()) {
        SCOPED_TRACE(name);
        const std::vector<char> first = contents(pathOf(GRAVITIX_SOUND_DIR, name));
        // Without this, two missing files would compare as equal.
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == contents(pathOf(again.string(), name)));
    }
    // A failed ASSERT returns before this and leaves the folder behind; the next run clears it at
    // the start.
    std::filesystem::remove_all(again);
}

} // namespace
