/*
 * Builds sounds from float samples, one at a time and then as whole buffers. Noise, Oscillator and
 * the filters carry state from call to call, so each voice needs its own instance, called once per
 * sample in order. The envelopes depend only on the time passed in, which timeOf gives for a
 * sample index. mixInto does not limit its sums, so normalise belongs after the last mix; a fade
 * made after it can lower the peak again.
 */
#include "tools/sounds/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gravitix::sounds {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

} // namespace

std::size_t sampleCount(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

double timeOf(std::size_t index)
{
    return static_cast<double>(index) / sampleRate;
}

double Noise::uniform(double low, double high)
{
    // 2^32: the number of values std::mt19937 produces.
    constexpr double range = 4294967296.0;
    return low + (high - low) * (static_cast<double>(generator()) / range);
}

float Oscillator::next(double frequency)
{
    const double value = std::sin(twoPi * phase);
    phase += frequency / sampleRate;
    // Dropping whole cycles leaves the sine unchanged and keeps the phase small, so a long sound
    // loses no precision.
    phase -= std::floor(phase);
    return static_cast<float>(value);
}

void LowPass::setCutoff(double cutoff)
{
    // At 1000 Hz this is 1 - exp(-0.285), about 0.25: each sample moves state a quarter of the way
    // to the input. state is left alone, so the cutoff can be swept mid-sound.
    coefficient = 1.0 - std::exp(-twoPi * cutoff / sampleRate);
}

float LowPass::operator()(float input)
{
    state += coefficient * (input - state);
    return static_cast<float>(state);
}

BandPass::BandPass(double centre, double q)
{
    // The usual biquad band-pass with a constant 0 dB peak gain.
    const double omega = twoPi * centre / sampleRate;
    const double alpha = std::sin(omega) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0 * std::cos(omega) / a0;
    a2 = (1.0 - alpha) / a0;
}

float BandPass::operator()(float input)
{
    // There is no x1 term because that coefficient is zero in this band-pass.
    const double output = b0 * input + b2 * x2 - a1 * y1 - a2 * y2;
    // The older values must be moved on first, or x1 and y1 would be lost.
    x2 = x1;
    x1 = input;
    y2 = y1;
    y1 = output;
    return static_cast<float>(output);
}

double attackDecay(double t, double attack, double timeConstant)
{
    if (t < 0.0)
        return 0.0;
    // With an attack of 0 this branch is never taken, so nothing is divided by zero.
    if (t < attack)
        return t / attack;
    return std::exp(-(t - attack) / timeConstant);
}

double smoothStep(double t, double start, double length)
{
    const double x = std::clamp((t - start) / length, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

void mixInto(Samples& into, const Samples& sound, std::size_t start, double gain)
{
    if (into.size() < start + sound.size())
        into.resize(start + sound.size(), 0.0f);
    for (std::size_t i = 0; i < sound.size(); ++i)
        into[start + i] += static_cast<float>(gain * sound[i]);
}

void normalise(Samples& samples, double peakDb)
{
    float peak = 0.0f;
    for (const float sample : samples)
        peak = std::max(peak, std::abs(sample));
    // Silence has no peak to scale by and stays as it is.
    if (peak == 0.0f)
        return;
    const double scale = std::pow(10.0, -peakDb / 20.0) / peak;
    for (float& sample : samples)
        sample = static_cast<float>(sample * scale);
}

void fadeEnds(Samples& samples, double fadeIn, double fadeOut)
{
    const std::size_t size = samples.size();
    // Capped at the size so that a sound shorter than its fades is not indexed out of range; where
    // the fades overlap, both apply.
    const std::size_t in = std::min(sampleCount(fadeIn), size);
    const std::size_t out = std::min(sampleCount(fadeOut), size);
    // Half a cosine from 0 to 1 over length samples: the first sample is exactly 0.
    const auto rise = [](std::size_t i, std::size_t length) {
        return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / static_cast<double>(length));
    };
    for (std::size_t i = 0; i < in; ++i)
        samples[i] = static_cast<float>(samples[i] * rise(i, in));
    // The last sample is exactly 0 too.
    for (std::size_t i = 0; i < out; ++i)
        samples[size - 1 - i] = static_cast<float>(samples[size - 1 - i] * rise(i, out));
}

} // namespace gravitix::sounds
