#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace gravitix::sounds {

inline constexpr int sampleRate = 22050;

// One channel of samples in [-1, 1] at sampleRate.
using Samples = std::vector<float>;

std::size_t sampleCount(double seconds);
double timeOf(std::size_t index);

// Uniform white noise from a fixed seed, so that every build writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : generator(seed) {}

    // A value in [-1, 1).
    float next() { return static_cast<float>(uniform(-1.0, 1.0)); }
    // A value in [low, high); the mapping is our own because the standard distributions
    // may differ between library versions.
    double uniform(double low, double high);

private:
    std::mt19937 generator;
};

// A sine whose frequency may change from one sample to the next without a jump in phase.
class Oscillator {
public:
    float next(double frequency);

private:
    double phase = 0.0; // In cycles, kept in [0, 1).
};

// A gentle one-pole low-pass: rolls off 6 dB per octave above the cutoff.
class LowPass {
public:
    explicit LowPass(double cutoff) { setCutoff(cutoff); }

    void setCutoff(double cutoff);
    float operator()(float input);

private:
    double coefficient = 0.0;
    double state = 0.0;
};

// A two-pole band-pass with 0 dB at its centre; a higher q gives a narrower band.
class BandPass {
public:
    BandPass(double centre, double q);

    float operator()(float input);

private:
    double b0, b2, a1, a2;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
};

// Rises linearly over attack seconds, then falls by a factor e every timeConstant seconds.
double attackDecay(double t, double attack, double timeConstant);
// 0 before start, 1 after start + length, an S-shaped curve between.
double smoothStep(double t, double start, double length);

// Adds sound into into from sample start on, scaled by gain; into grows when needed.
void mixInto(Samples& into, const Samples& sound, std::size_t start, double gain);
// Scales the samples so that the largest magnitude is peakDb decibels below full scale.
void normalise(Samples& samples, double peakDb);
// Raised-cosine fades at both ends, so that playback starts and stops without a click.
void fadeEnds(Samples& samples, double fadeIn, double fadeOut);

} // namespace gravitix::sounds
