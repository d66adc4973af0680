#include "tools/sounds/sounds.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace gravitix::sounds {

namespace {

// Every sound peaks this far below full scale, so that none clips.
constexpr double peakDb = 1.5;
// Long enough to avoid a click, short enough to keep an impact sharp.
constexpr double clickFreeFade = 0.002;

// Runs wave for each sample time over seconds: a sound built sample by sample.
Samples render(double seconds, const std::function<double(double)>& wave)
{
    Samples samples(sampleCount(seconds));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(wave(timeOf(i)));
    return samples;
}

// A sound of the given length scaled so that its loudest sample is 1, ready to be mixed.
Samples layer(double seconds, const std::function<double(double)>& wave)
{
    Samples samples = render(seconds, wave);
    normalise(samples, 0.0);
    return samples;
}

// Puts the finishing touches on a mixed sound: a common peak level and silent ends.
Samples finish(Samples samples, double fadeOut)
{
    normalise(samples, peakDb);
    fadeEnds(samples, clickFreeFade, fadeOut);
    return samples;
}

namespace applause {

constexpr double length = 2.6;
constexpr int clappers = 28;
constexpr double swellLength = 0.5;
constexpr double fadeStart = 1.1;
constexpr double fadeLength = 1.4;
constexpr double shortestPeriod = 0.2;
constexpr double longestPeriod = 0.32;
// People never clap quite in time, not even with themselves.
constexpr double jitter = 0.02;
constexpr double clapLength = 0.05;
// Each pair of hands rings in its own band somewhere in here.
constexpr double lowestClap = 800.0;
constexpr double highestClap = 2600.0;
constexpr double clapBandQ = 1.2;
constexpr double shortestRing = 0.006;
constexpr double longestRing = 0.014;
// A soft hiss of the crowd between the claps.
constexpr double murmurCentre = 1500.0;
constexpr double murmurBandQ = 0.7;
constexpr double murmurLevel = 0.08;
constexpr double fadeOut = 0.1;
constexpr std::uint32_t seed = 1;

// How loud the crowd is at time t: it swells, holds and dies down.
double crowd(double t)
{
    return smoothStep(t, 0.0, swellLength) * (1.0 - smoothStep(t, fadeStart, fadeLength));
}

// One pair of hands: a crack of noise in a random band, gone within a few hundredths of a second.
Samples clap(Noise& noise)
{
    BandPass band(noise.uniform(lowestClap, highestClap), clapBandQ);
    const double ring = noise.uniform(shortestRing, longestRing);
    return render(clapLength, [&](double t) { return band(noise.next()) * attackDecay(t, 0.001, ring); });
}

} // namespace applause

namespace drop {

constexpr double length = 0.6;
// The thud's pitch sinks from the first to the second as the weight settles.
constexpr double startPitch = 120.0;
constexpr double endPitch = 48.0;
constexpr double pitchFall = 0.05;
constexpr double thudDecay = 0.12;
constexpr double impactDecay = 0.015;
// The crack of the impact, muffled: a heavy thing makes no bright sound.
constexpr double impactCutoff = 700.0;
constexpr double thudLevel = 1.0;
constexpr double impactLevel = 0.5;
constexpr double fadeOut = 0.05;
constexpr std::uint32_t seed = 2;

} // namespace drop

namespace water {

constexpr double length = 1.0;
constexpr double splashDecay = 0.12;
// The splash is a band of noise whose top falls from the first to the second value.
constexpr double splashTopStart = 6000.0;
constexpr double splashTopEnd = 1200.0;
constexpr double splashDulling = 0.15;
constexpr double splashBottom = 300.0;
// The water thrown up falls back a moment later, more quietly.
constexpr double fallBackDelay = 0.1;
constexpr double fallBackLevel = 0.4;
constexpr int bubbles = 16;
constexpr double firstBubble = 0.02;
constexpr double bubbleSpread = 0.7;
constexpr double bubbleLength = 0.07;
constexpr double lowestBubble = 500.0;
constexpr double highestBubble = 1500.0;
constexpr double shortestRing = 0.012;
constexpr double longestRing = 0.025;
// A bubble's pitch rises as it nears the surface, by this fraction a second.
constexpr double bubbleRise = 12.0;
constexpr double bubbleLevel = 0.45;
constexpr double fadeOut = 0.1;
constexpr std::uint32_t seed = 3;

Samples bubble(Noise& noise)
{
    const double pitch = noise.uniform(lowestBubble, highestBubble);
    const double ring = noise.uniform(shortestRing, longestRing);
    Oscillator tone;
    return render(bubbleLength, [&](double t) { return tone.next(pitch * (1.0 + bubbleRise * t)) * attackDecay(t, 0.002, ring); });
}

} // namespace water

namespace bomb {

constexpr double length = 1.8;
constexpr double blastDecay = 0.22;
// The blast starts bright and dulls within a fraction of a second, leaving the rumble.
constexpr double dullestCutoff = 250.0;
constexpr double brightness = 4500.0;
constexpr double dulling = 0.12;
constexpr double rumbleCutoff = 90.0;
constexpr double rumbleDecay = 0.45;
constexpr double boomPitch = 38.0;
constexpr double boomPitchFall = 40.0;
constexpr double boomDecay = 0.35;
constexpr double blastLevel = 0.8;
constexpr double rumbleLevel = 1.0;
constexpr double boomLevel = 0.7;
constexpr double fadeOut = 0.15;
constexpr std::uint32_t seed = 5;

} // namespace bomb

namespace chime {

constexpr double length = 0.8;
// The pitch of the slowest game's chime (middle C); each faster step is a semitone higher.
constexpr double lowestPitch = 261.63;
constexpr double semitone = 1.0594630943592953;
// Partials too close to half the sample rate would fold back as noise.
constexpr double highestPartial = 10000.0;
constexpr double fadeOut = 0.08;

// Whole-number multiples of the pitch; the higher ones fade first, as on a struck bar.
struct Partial {
    double ratio;
    double level;
    double decay;
};
constexpr Partial partials[] = {{1.0, 1.0, 0.30}, {2.0, 0.4, 0.15}, {3.0, 0.2, 0.08}, {4.0, 0.12, 0.05}};

} // namespace chime

} // namespace

Samples makeApplause()
{
    using namespace applause;
    Noise noise(seed);
    Samples out(sampleCount(length));
    for (int person = 0; person < clappers; ++person) {
        const double loudness = noise.uniform(0.5, 1.0);
        const double period = noise.uniform(shortestPeriod, longestPeriod);
        for (double t = noise.uniform(0.0, swellLength); t + clapLength < length;
             t += period + noise.uniform(-jitter, jitter))
            mixInto(out, clap(noise), sampleCount(t), loudness * crowd(t));
    }
    BandPass murmurBand(murmurCentre, murmurBandQ);
    mixInto(out, layer(length, [&](double t) { return murmurBand(noise.next()) * crowd(t); }), 0, murmurLevel);
    return finish(out, fadeOut);
}

Samples makeDrop()
{
    using namespace drop;
    Noise noise(seed);
    Oscillator tone;
    LowPass muffle(impactCutoff);
    Samples out(sampleCount(length));
    mixInto(out, layer(length, [&](double t) {
                const double pitch = endPitch + (startPitch - endPitch) * std::exp(-t / pitchFall);
                return tone.next(pitch) * attackDecay(t, 0.002, thudDecay);
            }),
            0, thudLevel);
    mixInto(out, layer(length, [&](double t) { return muffle(noise.next()) * attackDecay(t, 0.0005, impactDecay); }), 0,
            impactLevel);
    return finish(out, fadeOut);
}

Samples makeWater()
{
    using namespace water;
    Noise noise(seed);
    // The difference of two low-passes keeps the splash's middle band: no boom, no fizz.
    LowPass upper(splashTopStart);
    LowPass lower(splashBottom);
    Samples out = layer(length, [&](double t) {
        upper.setCutoff(splashTopEnd + (splashTopStart - splashTopEnd) * std::exp(-t / splashDulling));
        const float hiss = noise.next();
        const double envelope =
            attackDecay(t, 0.006, splashDecay) + fallBackLevel * attackDecay(t - fallBackDelay, 0.01, splashDecay);
        return (upper(hiss) - lower(hiss)) * envelope;
    });
    for (int i = 0; i < bubbles; ++i) {
        // Most bubbles come early, while the water is still moving.
        const double u = noise.uniform(0.0, 1.0);
        const double start = firstBubble + bubbleSpread * u * u;
        mixInto(out, bubble(noise), sampleCount(start), bubbleLevel * (1.0 - start / length));
    }
    return finish(out, fadeOut);
}

Samples makeBomb()
{
    using namespace bomb;
    Noise noise(seed);
    LowPass blastFilter(brightness);
    LowPass rumbleFilter(rumbleCutoff);
    LowPass rumbleSmoother(rumbleCutoff);
    Oscillator tone;
    Samples out(sampleCount(length));
    mixInto(out, layer(length, [&](double t) {
                blastFilter.setCutoff(dullestCutoff + brightness * std::exp(-t / dulling));
                return blastFilter(noise.next()) * attackDecay(t, 0.004, blastDecay);
            }),
            0, blastLevel);
    mixInto(out, layer(length, [&](double t) {
                return rumbleSmoother(rumbleFilter(noise.next())) * attackDecay(t, 0.03, rumbleDecay);
            }),
            0, rumbleLevel);
    mixInto(out, layer(length, [&](double t) {
                return tone.next(boomPitch + boomPitchFall * std::exp(-t / dulling)) * attackDecay(t, 0.005, boomDecay);
            }),
            0, boomLevel);
    return finish(out, fadeOut);
}

double chimeFrequency(int number)
{
    return chime::lowestPitch * std::pow(chime::semitone, lastChime - number);
}

Samples makeChime(int number)
{
    using namespace chime;
    const double pitch = chimeFrequency(number);
    Samples out(sampleCount(length));
    for (const Partial& partial : partials) {
        const double frequency = pitch * partial.ratio;
        if (frequency > highestPartial)
            continue;
        Oscillator tone;
        mixInto(out, render(length, [&](double t) { return tone.next(frequency) * attackDecay(t, 0.003, partial.decay); }),
                0, partial.level);
    }
    return finish(out, fadeOut);
}

std::string chimeName(int number)
{
    char name[8];
    std::snprintf(name, sizeof name, "SND%02d", number);
    return name;
}

} // namespace gravitix::sounds
