/*
 * Sets up and applies the shared sound math: the sine table and filter coefficients serve
 * per-sample code, while the buffer functions edit whole clips in place. Gains multiply into the
 * samples, so a peak set by normalise holds only until the next fade or mix.
 */
#include "assets/sounds/Synth.h"

#include <algorithm>

namespace assets::synth {

SineTable::SineTable() {
    for (int i = 0; i <= kSize; ++i) v[i] = static_cast<float>(std::sin(2.0 * 3.14159265358979323846 * i / kSize));
}

void Svf::set(float cutoffHz, float q) {
    // Staying below half of kRate keeps the tangent finite and positive; the filter's memory is
    // untouched, so the cutoff can move mid-sound.
    const float fc = std::clamp(cutoffHz, 10.0f, 0.49f * kRate);
    const float g = std::tan(kPi * fc / kRate);
    k_ = 1.0f / std::max(q, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void fadeEdges(std::vector<float>& samples, int channels, float inSeconds, float outSeconds) {
    const std::size_t n = samples.size() / static_cast<std::size_t>(channels);
    const std::size_t fin = std::min(n, frames(inSeconds));
    const std::size_t fout = std::min(n, frames(outSeconds));
    for (std::size_t i = 0; i < n; ++i) {
        float g = 1.0f;
        if (i < fin) g *= smoothRise(static_cast<float>(i), static_cast<float>(fin));
        // Written as a sum because n - fout - i could wrap in unsigned arithmetic. The last frame
        // gets gain 0; where fades overlap, both gains multiply.
        if (i + fout >= n) g *= smoothRise(static_cast<float>(n - 1 - i), static_cast<float>(fout));
        for (int c = 0; c < channels; ++c)
            samples[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] *= g;
    }
}

void normalise(std::vector<float>& samples, float peakDb) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    // Silence has no peak to divide by.
    if (peak <= 0.0f) return;
    const float gain = std::pow(10.0f, peakDb / 20.0f) / peak;
    for (float& s : samples) s *= gain;
}

void mixInto(std::vector<float>& dst, const std::vector<float>& src, std::size_t at, float gain, bool wrap) {
    const std::size_t n = dst.size();
    std::size_t i = 0;
    while (i < src.size() && n > 0) {
        // With n = 100, at = 90 and 30 source samples, the first run fills 90..99, the second
        // 0..19 if wrapping.
        const std::size_t j = (at + i) % n;
        if (at + i >= n && !wrap) return;
        const std::size_t run = std::min(src.size() - i, n - j);  // up to the end of dst
        float* d = dst.data() + j;
        const float* s = src.data() + i;
        for (std::size_t k = 0; k < run; ++k) d[k] += gain * s[k];
        i += run;
    }
}

}  // namespace assets::synth
