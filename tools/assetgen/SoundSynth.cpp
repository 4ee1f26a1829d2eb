// Sound synthesis. Sections: building blocks (damped sines, filtered noise, envelopes),
// then one function per effect. Levels are set by peak normalisation so the mixer's
// volumes (which the game clamps at 1) land where the sounds were designed to sit.
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>

#include "OggVorbisEncoder.h"
#include "SeededRandom.h"

namespace baize::assetgen {

namespace {

constexpr double kTwoPi = 6.28318530717958647692;

std::size_t samplesFor(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

double timeOf(std::size_t i) {
    return static_cast<double>(i) / kSampleRate;
}

// A sine of `frequency` starting at `start` seconds, decaying with time constant tau.
void addDampedSine(std::vector<double>& out, double start, double frequency, double amplitude,
                   double tau, double phase = 0) {
    const std::size_t first = samplesFor(start);
    for (std::size_t i = first; i < out.size(); ++i) {
        const double t = timeOf(i - first);
        out[i] += amplitude * std::exp(-t / tau) * std::sin(kTwoPi * frequency * t + phase);
    }
}

// A burst of white noise decaying with tau, high-passed (one pole) to keep it crisp.
void addNoiseBurst(std::vector<double>& out, SeededRandom& rng, double start, double amplitude,
                   double tau, double length, double highPass) {
    const std::size_t first = samplesFor(start);
    const std::size_t last = std::min(out.size(), first + samplesFor(length));
    double prevIn = 0, prevOut = 0;
    for (std::size_t i = first; i < last; ++i) {
        const double t = timeOf(i - first);
        const double x = rng.signedUnit() * amplitude * std::exp(-t / tau);
        const double y = highPass * (prevOut + x - prevIn);
        prevIn = x;
        prevOut = y;
        out[i] += y;
    }
}

// One-pole low-pass in place over [first, last).
void lowPass(std::vector<double>& v, double cutoffHz) {
    const double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate);
    double y = 0;
    for (double& x : v) {
        y += a * (x - y);
        x = y;
    }
}

// Fades the last `seconds` to zero with a raised cosine, so the sound ends without a click.
void fadeOut(std::vector<double>& v, double seconds) {
    const std::size_t n = std::min(v.size(), samplesFor(seconds));
    for (std::size_t k = 0; k < n; ++k) {
        const double g = 0.5 - 0.5 * std::cos(kTwoPi * 0.5 * static_cast<double>(k) / n);
        v[v.size() - 1 - k] *= g;
    }
}

std::vector<float> normalisedTo(const std::vector<double>& v, double peakDbfs) {
    double peak = 0;
    for (double x : v) peak = std::max(peak, std::fabs(x));
    const double gain = peak > 0 ? std::pow(10.0, peakDbfs / 20.0) / peak : 0;
    std::vector<float> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) out[i] = static_cast<float>(v[i] * gain);
    return out;
}

}  // namespace

std::vector<float> synthCueStrike() {
    SeededRandom rng(0xC0E5u);
    std::vector<double> s(samplesFor(0.070), 0.0);
    addNoiseBurst(s, rng, 0, 0.9, 0.0003, 0.001, 0.65);
    addDampedSine(s, 0, 700, 0.55, 0.012);
    addDampedSine(s, 0, 1600, 0.30, 0.009, 0.4);
    addDampedSine(s, 0, 180, 0.85, 0.025);
    fadeOut(s, 0.012);
    return normalisedTo(s, -1.5);
}

std::vector<float> synthBallToBall() {
    SeededRandom rng(0xBA11u);
    std::vector<double> s(samplesFor(0.045), 0.0);
    addNoiseBurst(s, rng, 0, 1.0, 0.00015, 0.0005, 0.8);
    // Inharmonic partials read as hard resin rather than a tuned note.
    addDampedSine(s, 0, 3200, 1.00, 0.010);
    addDampedSine(s, 0, 4700, 0.65, 0.008, 1.1);
    addDampedSine(s, 0, 6100, 0.45, 0.006, 2.3);
    fadeOut(s, 0.008);
    return normalisedTo(s, -4.0);
}

std::vector<float> synthBallToPocket() {
    SeededRandom rng(0x90C4u);
    std::vector<double> s(samplesFor(0.450), 0.0);

    // Falling thud: the pitch glides 140 -> 90 Hz as the ball settles in the leather.
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = timeOf(i);
        const double f = 90 + 50 * std::exp(-t / 0.05);
        phase += kTwoPi * f / kSampleRate;
        s[i] += std::exp(-t / 0.060) * std::sin(phase);
    }
    addNoiseBurst(s, rng, 0, 0.5, 0.0008, 0.003, 0.5);

    // Rattle: a few low-passed clicks against the pocket's insides, each quieter.
    std::vector<double> rattle(s.size(), 0.0);
    const double clickTimes[] = {0.115, 0.180, 0.255, 0.325};
    double level = 0.34;
    for (double t0 : clickTimes) {
        addNoiseBurst(rattle, rng, t0, level, 0.0012, 0.006, 0.9);
        addDampedSine(rattle, t0, 1150 - 150 * (t0 * 4), level * 0.8, 0.003);
        level *= 0.78;
    }
    lowPass(rattle, 2500);

    // Rumble: brown noise under the drop, gone by 300 ms.
    std::vector<double> rumble(s.size(), 0.0);
    double brown = 0;
    for (std::size_t i = 0; i < rumble.size(); ++i) {
        brown = 0.995 * brown + 0.05 * rng.signedUnit();
        const double t = timeOf(i);
        const double env =
            std::min(1.0, t / 0.01) * (1.0 - std::clamp((t - 0.05) / 0.25, 0.0, 1.0));
        rumble[i] = brown * env * 0.5;
    }
    lowPass(rumble, 400);

    for (std::size_t i = 0; i < s.size(); ++i) s[i] += rattle[i] * 2.2 + rumble[i];
    fadeOut(s, 0.030);
    return normalisedTo(s, -3.0);
}

std::vector<float> synthClick() {
    SeededRandom rng(0xC11Cu);
    std::vector<double> s(samplesFor(0.025), 0.0);
    addNoiseBurst(s, rng, 0, 0.35, 0.0001, 0.0003, 0.7);
    addDampedSine(s, 0, 1800, 1.0, 0.004);
    fadeOut(s, 0.004);
    return normalisedTo(s, -12.0);
}

std::vector<float> synthMessageChime() {
    std::vector<double> s(samplesFor(0.350), 0.0);
    auto note = [&](double start, double f) {
        const std::size_t first = samplesFor(start);
        for (std::size_t i = first; i < s.size(); ++i) {
            const double t = timeOf(i - first);
            const double attack = std::min(1.0, t / 0.005);
            const double env = attack * std::exp(-t / 0.120);
            const double w = kTwoPi * f * t;
            s[i] += env * (std::sin(w) + 0.3 * std::sin(2 * w) + 0.1 * std::sin(3 * w));
        }
    };
    note(0.0, 880.0);
    note(0.120, 1318.5);
    fadeOut(s, 0.020);
    return normalisedTo(s, -3.0);
}

}  // namespace baize::assetgen
