#include "assets/sounds/MusicLoop.h"

#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "assets/sounds/Synth.h"

namespace assets {

using namespace synth;

namespace {

constexpr float kDt = 1.0f / kRate;
constexpr float kBeat = 0.75f;  // seconds, 80 beats per minute
constexpr int kBars = 4;
constexpr float kBar = 4.0f * kBeat;
constexpr float kLength = kBars * kBar;
constexpr float kSide = 0.4f;  // pan of everything that is not in the centre

struct Chord {
    float bass;
    std::array<float, 4> pad;  // close voicing around E4, so the chords glide into each other
    std::array<float, 4> arp;
};
constexpr Chord kChords[kBars] = {
    {48.0f, {55.0f, 59.0f, 60.0f, 64.0f}, {72.0f, 76.0f, 79.0f, 83.0f}},  // Cmaj7
    {45.0f, {55.0f, 57.0f, 60.0f, 64.0f}, {69.0f, 72.0f, 76.0f, 81.0f}},  // Am7
    {41.0f, {53.0f, 57.0f, 60.0f, 64.0f}, {69.0f, 72.0f, 77.0f, 81.0f}},  // Fmaj7
    {43.0f, {55.0f, 59.0f, 62.0f, 64.0f}, {71.0f, 74.0f, 79.0f, 83.0f}},  // G6
};
// Which arpeggio note sounds on each eighth of a bar; -1 rests.
constexpr int kPattern[8] = {0, 2, 1, 3, 2, -1, 1, 2};

/// A soft saw (harmonics 1..6 falling as n^-1.5) from a table, for the pad; phase in 0..1.
float softSaw(double phase) {
    constexpr int kSize = 2048;
    static const auto table = [] {
        std::array<float, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i) {
            double v = 0.0;
            for (int n = 1; n <= 6; ++n) v += std::sin(2.0 * 3.14159265358979323846 * n * i / kSize) / std::pow(n, 1.5);
            t[static_cast<std::size_t>(i)] = static_cast<float>(0.7 * v);
        }
        return t;
    }();
    const double pos = phase * kSize;
    const auto i = static_cast<std::size_t>(pos);
    const float f = static_cast<float>(pos - static_cast<double>(i));
    return table[i] + f * (table[i + 1] - table[i]);
}

/// Stereo mix with wrap-around: a loop has no end for a note to be cut at. Notes are summed on
/// mono buses, one per pan position, and the buses are panned once at the end. Slow buses hold
/// soft sounds (the pad) at a quarter of the rate and are drawn out to the full rate at the end.
struct Mix {
    static constexpr std::size_t kSlow = 4;
    struct Bus {
        float pan;         // -1 left .. 1 right
        std::size_t step;  // 1, or kSlow for a slow bus
        std::vector<float> samples;
    };
    std::vector<Bus> buses;

    std::vector<float>& bus(float pan, std::size_t step) {
        for (auto& b : buses)
            if (b.pan == pan && b.step == step) return b.samples;
        buses.push_back({pan, step, std::vector<float>(frames(kLength) / step, 0.0f)});
        return buses.back().samples;
    }
    void add(const std::vector<float>& note, float start, float gain, float pan, std::size_t step = 1) {
        auto& b = bus(pan, step);
        const float wrapped = start < 0.0f ? start + kLength : start;
        const auto at = static_cast<std::size_t>(std::lround(wrapped * kRate / static_cast<float>(step))) % b.size();
        mixInto(b, note, at, gain, true);
    }
    /// Interleaved stereo, each bus at equal power between the sides.
    std::vector<float> stereo() const {
        const std::size_t n = frames(kLength);
        std::vector<float> out(2 * n, 0.0f);
        for (const auto& b : buses) {
            const float gl = std::sqrt(0.5f * (1.0f - b.pan)), gr = std::sqrt(0.5f * (1.0f + b.pan));
            const std::size_t m = b.samples.size();
            if (b.step == 1) {
                for (std::size_t i = 0; i < n; ++i) {
                    out[2 * i] += gl * b.samples[i];
                    out[2 * i + 1] += gr * b.samples[i];
                }
                continue;
            }
            // Straight lines between slow samples, across the join too.
            for (std::size_t q = 0; q < m; ++q) {
                const float v0 = b.samples[q], dv = (b.samples[(q + 1) % m] - v0) / static_cast<float>(b.step);
                for (std::size_t k = 0; k < b.step; ++k) {
                    const float v = v0 + dv * static_cast<float>(k);
                    const std::size_t i = q * b.step + k;
                    out[2 * i] += gl * v;
                    out[2 * i + 1] += gr * v;
                }
            }
        }
        return out;
    }
};
static_assert(static_cast<std::size_t>(kLength * kRate) % Mix::kSlow == 0, "slow buses tile the loop exactly");

void addPad(Mix& mix, int bar) {
    const float start = static_cast<float>(bar) * kBar - 0.25f;  // breathes in just before the bar
    const float hold = kBar + 0.25f;
    // Made at a quarter of the rate: the filters keep nothing above 2 kHz.
    constexpr std::size_t kStep = Mix::kSlow;
    constexpr float kQuarterRate = static_cast<float>(kRate) / kStep;
    const std::size_t nq = frames(hold + 1.2f) / kStep + 2;
    // Two detuned voices, five cents either side, one panned each way; the chord's notes share
    // the envelope and the filters.
    std::vector<float> qa(nq, 0.0f), qb(nq, 0.0f);
    for (float note : kChords[bar].pad) {
        const double f = midiHz(note) / kQuarterRate;
        const double ia = f * 0.9971, ib = f * 1.0029;
        double pa = std::fmod(0.37 * note, 1.0), pb = std::fmod(0.71 * note, 1.0);  // no common spike
        for (std::size_t i = 0; i < nq; ++i) {
            qa[i] += softSaw(pa);
            qb[i] += softSaw(pb);
            pa += ia;
            pb += ib;
            if (pa >= 1.0) pa -= 1.0;
            if (pb >= 1.0) pb -= 1.0;
        }
    }
    OnePole la, la2, lb, lb2;
    for (auto* lp : {&la, &la2, &lb, &lb2}) lp->setCutoff(1300.0f, kQuarterRate);
    const float dtq = 1.0f / kQuarterRate;
    const float releaseStep = std::exp(-dtq / 0.3f);
    float release = 1.0f;
    for (std::size_t i = 0; i < nq; ++i) {
        const float t = static_cast<float>(i) * dtq;
        if (t >= hold) release *= releaseStep;
        const float env = smoothRise(t, 0.8f) * release * (1.0f - smoothRise(t - hold - 0.9f, 0.3f));
        // A slow swell tied to the loop's own clock, so it repeats exactly with the loop.
        const float g = env * (0.9f + 0.1f * sine((start + t) / kBar));
        qa[i] = g * la2.lowpass(la.lowpass(qa[i]));
        qb[i] = g * lb2.lowpass(lb.lowpass(qb[i]));
    }
    mix.add(qa, start, 0.05f, -kSide, kStep);
    mix.add(qb, start, 0.05f, kSide, kStep);
}

/// A soft plucked note (1.15 s); the arpeggio repeats notes, so each is made once.
std::vector<float> pluck(float note) {
    const float f = midiHz(note);
    std::vector<float> s(frames(1.15f));
    Resonator o1(f), o2(2.0f * f), o3(3.0f * f);
    Decay d1(0.3f), d2(0.12f), d3(0.06f);
    const std::size_t tail = frames(0.95f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float v = o1.step() * d1.step() + 0.35f * o2.step() * d2.step() + 0.12f * o3.step() * d3.step();
        s[i] = v * smoothRise(t, 0.004f);
        if (i >= tail) s[i] *= 1.0f - smoothRise(t - 0.95f, 0.2f);
    }
    return s;
}

/// A round bass note (1.45 s).
std::vector<float> bass(float note) {
    const float f = midiHz(note);
    const float dur = 1.35f;
    std::vector<float> s(frames(dur + 0.1f));
    Resonator o1(f), o2(2.0f * f);
    Decay d(0.9f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float env = smoothRise(t, 0.01f) * d.step() * (1.0f - smoothRise(t - dur, 0.08f));
        s[i] = env * soft(1.4f * (o1.step() + 0.25f * o2.step()));
    }
    return s;
}

/// A soft kick (0.4 s).
std::vector<float> kick() {
    std::vector<float> s(frames(0.4f));
    Osc o;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        s[i] = o.step(48.0f + 60.0f * decay(t, 0.03f)) * smoothRise(t, 0.002f) * decay(t, 0.1f) *
               (1.0f - smoothRise(t - 0.34f, 0.06f));
    }
    return s;
}

/// A shaker hit (0.15 s of bright noise); a few are made and taken in turn.
std::vector<float> shaker(Noise& rng) {
    std::vector<float> s(frames(0.15f));
    Svf hp;
    hp.set(6500.0f, 0.7f);
    Decay d(0.025f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        s[i] = hp.process(rng.next()).high * smoothRise(t, 0.003f) * d.step();
    }
    return s;
}

void addSnap(Mix& mix, Noise& rng, float start) {
    std::vector<float> s(frames(0.25f));
    Svf bp;
    bp.set(1700.0f, 1.4f);
    Osc body;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        s[i] = (bp.process(rng.next()).band * decay(t, 0.04f) + 0.3f * body.step(300.0f) * decay(t, 0.02f)) *
               smoothRise(t, 0.002f);
    }
    mix.add(s, start, 0.12f, 0.0f);
}

}  // namespace

eng::AudioClipPtr makeMusicLoop(std::string name, bool samples) {
    if (!samples) return eng::makeLengthOnlyClip(std::move(name), 2, kRate, frames(kLength));
    Mix mix;
    Noise rng(0x3051cu);
    std::map<float, std::vector<float>> plucks, basses;
    const std::vector<float> thump = kick();
    std::vector<std::vector<float>> shakers;
    for (int i = 0; i < 5; ++i) shakers.push_back(shaker(rng));
    std::size_t hit = 0;
    for (int bar = 0; bar < kBars; ++bar) {
        const float t0 = static_cast<float>(bar) * kBar;
        const Chord& c = kChords[bar];
        addPad(mix, bar);
        for (int step = 0; step < 8; ++step) {
            const int k = kPattern[step];
            if (k < 0) continue;
            const float note = c.arp[static_cast<std::size_t>(k)];
            auto it = plucks.find(note);
            if (it == plucks.end()) it = plucks.emplace(note, pluck(note)).first;
            mix.add(it->second, t0 + 0.5f * kBeat * static_cast<float>(step), 0.17f, step % 2 ? kSide : -kSide);
        }
        for (int beat = 0; beat < 4; ++beat) {
            const float tb = t0 + kBeat * static_cast<float>(beat);
            if (beat % 2 == 0) {
                auto it = basses.find(c.bass);
                if (it == basses.end()) it = basses.emplace(c.bass, bass(c.bass)).first;
                mix.add(it->second, tb, 0.26f, 0.0f);
                mix.add(thump, tb, 0.32f, 0.0f);
            } else {
                addSnap(mix, rng, tb);
            }
            mix.add(shakers[hit++ % shakers.size()], tb + 0.5f * kBeat, 0.05f, kSide);
            mix.add(shakers[hit++ % shakers.size()], tb + 0.75f * kBeat, 0.02f, -kSide);
        }
    }
    std::vector<float> out = mix.stereo();
    normalise(out, -3.0f);
    return eng::makeAudioClip(std::move(name), 2, kRate, std::move(out));
}

}  // namespace assets
