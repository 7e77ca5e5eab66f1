#pragma once
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// Small building blocks for the game's synthesised sounds: noise, a sine table, filters, envelopes.
// Everything is deterministic (own seeded noise; never the gameplay random source).
namespace assets::synth {

/// Frames per second of every synthesised clip: plenty for short effects and soft music.
inline constexpr int kRate = 22050;
inline constexpr float kPi = 3.14159265358979f;

/// White noise from a seeded xorshift32, uniform in -1..1.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t nextBits() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float next() { return static_cast<float>(nextBits() >> 8) * (2.0f / 16777216.0f) - 1.0f; }
    /// Uniform in lo..hi.
    float range(float lo, float hi) { return lo + (hi - lo) * (0.5f * next() + 0.5f); }

private:
    std::uint32_t s_;
};

/// One period of a sine, 4096 steps and one more for interpolation; filled before main().
struct SineTable {
    static constexpr int kSize = 4096;
    float v[kSize + 1];
    SineTable();
};
inline const SineTable kSineTable;

/// sin(2π · phase) for a phase already in 0..1, from the table with linear interpolation.
inline float sineUnit(double phase) {
    const double pos = phase * SineTable::kSize;
    const auto i = static_cast<std::size_t>(pos);
    const float f = static_cast<float>(pos - static_cast<double>(i));
    return kSineTable.v[i] + f * (kSineTable.v[i + 1] - kSineTable.v[i]);
}
/// sin(2π · cycles) for any number of cycles.
inline float sine(double cycles) {
    double frac = cycles - static_cast<double>(static_cast<std::int64_t>(cycles));  // no libm floor call
    if (frac < 0.0) frac += 1.0;
    return sineUnit(frac);
}

/// A sine oscillator; each step() returns one sample and moves on by freq Hz (below kRate).
struct Osc {
    double phase = 0.0;  ///< cycles, 0..1
    float step(float freqHz) {
        const float v = sineUnit(phase);
        phase += static_cast<double>(freqHz) / kRate;
        if (phase >= 1.0) phase -= 1.0;
        return v;
    }
};

/// A sine of fixed frequency by the two-term recurrence: one multiply-add a sample, for notes
/// that do not bend.
struct Resonator {
    Resonator(float freqHz, float startCycles = 0.0f) {
        const double w = 2.0 * 3.14159265358979323846 * freqHz / kRate;
        const double p = 2.0 * 3.14159265358979323846 * startCycles;
        k = static_cast<float>(2.0 * std::cos(w));
        y1 = static_cast<float>(std::sin(p - w));
        y2 = static_cast<float>(std::sin(p - 2.0 * w));
    }
    float k, y1, y2;
    float step() {
        const float y = k * y1 - y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/// e^(-t / tau) sample by sample, by one multiplication each.
struct Decay {
    explicit Decay(float tauSeconds) : k(std::exp(-1.0f / (tauSeconds * kRate))) {}
    float v = 1.0f;
    float k;
    float step() {
        const float r = v;
        v *= k;
        return r;
    }
};

/// One-pole low-pass; cheap smoothing at cutoff Hz.
struct OnePole {
    float a = 1.0f;
    float y = 0.0f;
    void setCutoff(float hz, float rate = kRate) { a = 1.0f - std::exp(-2.0f * kPi * hz / rate); }
    float lowpass(float x) { return y += a * (x - y); }
    float highpass(float x) { return x - lowpass(x); }
};

/// State-variable filter (trapezoidal, stable at any cutoff) with low, band and high outputs.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    /// cutoff in Hz, q 0.5 (soft) .. 10 (ringing).
    void set(float cutoffHz, float q);
    Out process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

private:
    float k_ = 1.0f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
inline float midiHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
/// e^x for x <= 0 (envelopes), by 2^x with a polynomial: within a few parts per million of libm and a fraction of
/// its cost, which matters when every sample of every clip has a few.
inline float expNeg(float x) {
    if (x < -80.0f) return 0.0f;
    const float y = x * 1.44269504f;  // log2(e)
    int i = static_cast<int>(y);
    if (static_cast<float>(i) > y) --i;  // floor, without a libm call
    const float f = y - static_cast<float>(i);
    // 2^f on 0..1
    const float p =
        1.0f + f * (0.693147f +
                    f * (0.240227f +
                         f * (0.0555041f + f * (0.00961813f + f * (0.00133336f + f * (1.54035e-4f + f * 1.52527e-5f))))));
    return p * std::bit_cast<float>(static_cast<std::uint32_t>(i + 127) << 23);
}
/// e^(-t / tau), the usual decay.
inline float decay(float t, float tau) { return expNeg(-t / tau); }
/// 0 → 1 over `seconds` along a raised cosine (no corner to click on).
inline float smoothRise(float t, float seconds) {
    if (t <= 0.0f) return 0.0f;
    if (t >= seconds) return 1.0f;
    return 0.5f - 0.5f * std::cos(kPi * t / seconds);
}

/// Seconds to frames at kRate.
inline std::size_t frames(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }
/// Raised-cosine fades at both ends of an interleaved buffer.
void fadeEdges(std::vector<float>& samples, int channels, float inSeconds, float outSeconds);
/// Scales so the highest peak sits at peakDb dBFS (negative).
void normalise(std::vector<float>& samples, float peakDb);
/// Adds src (mono) into dst (mono) from frame `at`; beyond the end it is cut off, or wraps to the
/// start when `wrap` (for loops).
void mixInto(std::vector<float>& dst, const std::vector<float>& src, std::size_t at, float gain = 1.0f, bool wrap = false);
/// Soft saturation that keeps small signals as they are (a rational tanh, cheaper than libm's).
inline float soft(float x) {
    if (x >= 3.0f) return 1.0f;
    if (x <= -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

}  // namespace assets::synth
