#include "assets/sounds/MusicLoop.h"

#include <algorithm>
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
constexpr float kBar = 4.0f * kBeat;
constexpr int kSectionBars = 8;
constexpr float kSide = 0.4f;  // pan of everything that is not in the centre

struct Chord {
    float bass;
    std::array<float, 4> pad;  // close voicing around E4, so the chords glide into each other
    std::array<float, 4> arp;
};
constexpr Chord kCmaj7{48.0f, {55.0f, 59.0f, 60.0f, 64.0f}, {72.0f, 76.0f, 79.0f, 83.0f}};
constexpr Chord kAm7{45.0f, {55.0f, 57.0f, 60.0f, 64.0f}, {69.0f, 72.0f, 76.0f, 81.0f}};
constexpr Chord kFmaj7{41.0f, {53.0f, 57.0f, 60.0f, 64.0f}, {69.0f, 72.0f, 77.0f, 81.0f}};
constexpr Chord kG6{43.0f, {55.0f, 59.0f, 62.0f, 64.0f}, {71.0f, 74.0f, 79.0f, 83.0f}};
constexpr Chord kEm7{40.0f, {55.0f, 59.0f, 62.0f, 64.0f}, {71.0f, 74.0f, 76.0f, 79.0f}};
constexpr Chord kDm7{38.0f, {53.0f, 57.0f, 60.0f, 62.0f}, {69.0f, 72.0f, 74.0f, 77.0f}};

/// One section of the arrangement: eight bars, a chord each, and what plays over them.
struct Section {
    std::array<const Chord*, kSectionBars> chords;
    bool drums;     ///< kick and snap (the shaker always plays, softer without them)
    int arp;        ///< arpeggio pattern (index into kPatterns), -1 none
    bool melody;    ///< a lead line over the chords
    bool walking;   ///< the bass moves on the off beats too
    float density;  ///< 0..1: how many of a pattern's notes sound
};
// Which arpeggio note sounds on each eighth of a bar; -1 rests.
constexpr int kPatterns[3][8] = {
    {0, 2, 1, 3, 2, -1, 1, 2},
    {0, 1, 2, 3, 2, 1, 0, -1},
    {3, -1, 2, 0, -1, 2, 1, 3},
};
// A little over three minutes (64 bars), a theme and its variations, so no part comes back the
// same within a round; the last section leads into the first, so the piece joins without a seam.
constexpr Section kSections[] = {
    {{&kCmaj7, &kAm7, &kFmaj7, &kG6, &kCmaj7, &kAm7, &kFmaj7, &kG6}, false, 0, false, false, 0.55f},
    {{&kCmaj7, &kAm7, &kFmaj7, &kG6, &kCmaj7, &kAm7, &kFmaj7, &kG6}, true, 0, false, false, 1.0f},
    {{&kFmaj7, &kG6, &kEm7, &kAm7, &kDm7, &kG6, &kCmaj7, &kCmaj7}, true, 1, true, false, 0.8f},
    {{&kCmaj7, &kAm7, &kFmaj7, &kG6, &kCmaj7, &kAm7, &kFmaj7, &kG6}, true, 2, true, true, 0.9f},
    {{&kAm7, &kEm7, &kFmaj7, &kCmaj7, &kDm7, &kAm7, &kDm7, &kG6}, false, -1, true, false, 0.0f},
    {{&kDm7, &kEm7, &kFmaj7, &kG6, &kEm7, &kAm7, &kDm7, &kG6}, true, 1, true, true, 1.0f},
    {{&kCmaj7, &kAm7, &kFmaj7, &kG6, &kCmaj7, &kAm7, &kFmaj7, &kG6}, true, 0, true, false, 0.85f},
    {{&kFmaj7, &kG6, &kEm7, &kAm7, &kDm7, &kEm7, &kFmaj7, &kG6}, false, 2, false, false, 0.6f},
};
constexpr int kBars = static_cast<int>(std::size(kSections)) * kSectionBars;
constexpr float kLength = kBars * kBar;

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

/// Stereo mix with wrap-around: a loop has no end for a note to be cut at. Each note is panned
/// as it is added, into one interleaved buffer (minutes of music: no bus per pan). Soft sounds
/// (the pad) go into a second one at a quarter of the rate, drawn out to the full rate at the end.
struct Mix {
    static constexpr std::size_t kSlow = 4;
    std::vector<float> full = std::vector<float>(2 * frames(kLength), 0.0f);
    std::vector<float> slow = std::vector<float>(2 * frames(kLength) / kSlow, 0.0f);

    void add(const std::vector<float>& note, float start, float gain, float pan, std::size_t step = 1) {
        std::vector<float>& b = step == 1 ? full : slow;
        const std::size_t n = b.size() / 2;
        const float wrapped = start < 0.0f ? start + kLength : start;
        const std::size_t at = static_cast<std::size_t>(std::lround(wrapped * kRate / static_cast<float>(step))) % n;
        // Equal power between the sides.
        const float gl = gain * std::sqrt(0.5f * (1.0f - pan)), gr = gain * std::sqrt(0.5f * (1.0f + pan));
        std::size_t i = at;
        for (float v : note) {
            b[2 * i] += gl * v;
            b[2 * i + 1] += gr * v;
            if (++i == n) i = 0;
        }
    }
    /// Interleaved stereo: the full-rate buffer with the slow one drawn out onto it in straight
    /// lines between its samples, across the join too. Frees both buffers.
    std::vector<float> stereo() {
        const std::size_t m = slow.size() / 2;
        for (std::size_t q = 0; q < m; ++q)
            for (std::size_t c = 0; c < 2; ++c) {
                const float v0 = slow[2 * q + c], dv = (slow[2 * ((q + 1) % m) + c] - v0) / static_cast<float>(kSlow);
                for (std::size_t k = 0; k < kSlow; ++k) full[2 * (q * kSlow + k) + c] += v0 + dv * static_cast<float>(k);
            }
        slow = {};
        return std::move(full);
    }
};
static_assert(static_cast<std::size_t>(kLength * kRate) % Mix::kSlow == 0, "slow buses tile the loop exactly");

void addPad(Mix& mix, int bar, const Chord& chord) {
    const float start = static_cast<float>(bar) * kBar - 0.25f;  // breathes in just before the bar
    const float hold = kBar + 0.25f;
    // Made at a quarter of the rate: the filters keep nothing above 2 kHz.
    constexpr std::size_t kStep = Mix::kSlow;
    constexpr float kQuarterRate = static_cast<float>(kRate) / kStep;
    const std::size_t nq = frames(hold + 1.2f) / kStep + 2;
    // Two detuned voices, five cents either side, one panned each way; the chord's notes share
    // the envelope and the filters.
    std::vector<float> qa(nq, 0.0f), qb(nq, 0.0f);
    for (float note : chord.pad) {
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

/// A round bass note (dur + 0.1 s).
std::vector<float> bass(float note, float dur) {
    const float f = midiHz(note);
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

/// The lead: a soft, breathy flute-like tone with a late vibrato (dur + 0.3 s).
std::vector<float> lead(float note, float dur) {
    const float f = midiHz(note);
    std::vector<float> s(frames(dur + 0.3f));
    Osc o;
    Resonator vib(5.2f);
    const float releaseStep = std::exp(-kDt / 0.09f);
    float release = 1.0f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        if (t > dur) release *= releaseStep;
        const float depth = 0.004f * smoothRise(t - 0.25f, 0.4f);
        const double ph = o.phase;
        const float v = o.step(f * (1.0f + depth * vib.step()));
        const float h2 = sine(2.0 * ph), h3 = sine(3.0 * ph);
        const float env = smoothRise(t, 0.05f) * release * (0.85f + 0.15f * decay(t, 0.2f)) *
                          (1.0f - smoothRise(t - dur - 0.2f, 0.1f));
        s[i] = env * (v + 0.22f * h2 + 0.06f * h3);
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

/// Notes made once and mixed wherever they sound again.
template <class Make>
const std::vector<float>& cached(std::map<std::pair<float, float>, std::vector<float>>& cache, float note, float dur,
                                 Make&& make) {
    auto it = cache.find({note, dur});
    if (it == cache.end()) it = cache.emplace(std::make_pair(note, dur), make(note, dur)).first;
    return it->second;
}

// The lead's rhythms, two bars each: (start, length) in eighths.
constexpr std::array<std::array<std::pair<int, int>, 6>, 4> kRhythms = {{
    {{{0, 3}, {3, 1}, {4, 4}, {8, 2}, {10, 2}, {12, 4}}},
    {{{0, 2}, {2, 2}, {4, 2}, {6, 2}, {8, 6}, {14, 2}}},
    {{{2, 2}, {4, 1}, {5, 3}, {8, 3}, {11, 1}, {12, 4}}},
    {{{0, 4}, {4, 2}, {6, 2}, {8, 4}, {12, 2}, {14, 2}}},
}};
constexpr std::array<float, 12> kScale = {67, 69, 71, 72, 74, 76, 77, 79, 81, 83, 84, 86};  // G4..D6, C major

bool inChord(const Chord& c, float note) {
    for (float a : c.arp)
        if (std::fmod(note - a + 120.0f, 12.0f) == 0.0f) return true;
    return false;
}

/// A lead line over one section: two-bar phrases that walk the scale by small steps, land on a
/// chord note on the strong beats, and answer each other (the second phrase of a pair keeps the
/// first one's rhythm).
void addMelody(Mix& mix, Noise& rng, const Section& sec, float t0,
               std::map<std::pair<float, float>, std::vector<float>>& leads) {
    int degree = 5;  // E5
    for (int phrase = 0; phrase < kSectionBars / 2; ++phrase) {
        const auto& rhythm =
            kRhythms[static_cast<std::size_t>(phrase % 2 == 0 ? rng.nextBits() % 4 : (rng.nextBits() % 2) * 2)];
        for (std::size_t k = 0; k < rhythm.size(); ++k) {
            const auto [at, len] = rhythm[k];
            if (phrase % 2 == 1 && k + 1 == rhythm.size()) continue;  // the answer ends early, on a held note
            const int bar = 2 * phrase + at / 8;
            const Chord& chord = *sec.chords[static_cast<std::size_t>(bar)];
            degree = std::clamp(degree + static_cast<int>(rng.nextBits() % 5) - 2, 0, static_cast<int>(kScale.size()) - 1);
            if (at % 4 == 0)  // a strong beat: the nearest chord note
                for (int d = 0; d < 3 && !inChord(chord, kScale[static_cast<std::size_t>(degree)]); ++d)
                    degree = std::clamp(degree + (d % 2 ? -d : d) + 1, 0, static_cast<int>(kScale.size()) - 1);
            const float note = kScale[static_cast<std::size_t>(degree)];
            const float dur = 0.5f * kBeat * static_cast<float>(len) * 0.9f;
            const float start = t0 + static_cast<float>(2 * phrase) * kBar + 0.5f * kBeat * static_cast<float>(at);
            mix.add(cached(leads, note, dur, lead), start, 0.075f * rng.range(0.85f, 1.0f), 0.15f);
        }
    }
}

}  // namespace

eng::AudioClipPtr makeMusicLoop(std::string name, bool samples) {
    if (!samples) return eng::makeLengthOnlyClip(std::move(name), 2, kRate, frames(kLength));
    Mix mix;
    Noise rng(0x3051cu);
    std::map<std::pair<float, float>, std::vector<float>> plucks, basses, leads;
    const std::vector<float> thump = kick();
    std::vector<std::vector<float>> shakers;
    for (int i = 0; i < 5; ++i) shakers.push_back(shaker(rng));
    std::size_t hit = 0;
    auto pluckOf = [](float note, float) { return pluck(note); };
    for (std::size_t si = 0; si < std::size(kSections); ++si) {
        const Section& sec = kSections[si];
        const float s0 = static_cast<float>(si * kSectionBars) * kBar;
        if (sec.melody) addMelody(mix, rng, sec, s0, leads);
        for (int b = 0; b < kSectionBars; ++b) {
            const int bar = static_cast<int>(si) * kSectionBars + b;
            const float t0 = static_cast<float>(bar) * kBar;
            const Chord& c = *sec.chords[static_cast<std::size_t>(b)];
            addPad(mix, bar, c);
            if (sec.arp >= 0) {
                // Now and then a bar an octave up, and notes left out as the section's density says.
                const float lift = (b % 4 == 3 && rng.next() > 0.2f) ? 12.0f : 0.0f;
                for (int step = 0; step < 8; ++step) {
                    const int k = kPatterns[sec.arp][step];
                    if (k < 0 || (step > 0 && 0.5f * rng.next() + 0.5f > sec.density)) continue;
                    const float note = c.arp[static_cast<std::size_t>(k)] + (step >= 4 ? lift : 0.0f);
                    mix.add(cached(plucks, note, 0.0f, pluckOf), t0 + 0.5f * kBeat * static_cast<float>(step),
                            0.17f * rng.range(0.8f, 1.0f) * (sec.melody ? 0.8f : 1.0f), step % 2 ? kSide : -kSide);
                }
            }
            for (int beat = 0; beat < 4; ++beat) {
                const float tb = t0 + kBeat * static_cast<float>(beat);
                if (beat % 2 == 0) {
                    // Long notes where the drums rest, a pulse where they play.
                    const float dur = sec.drums ? 1.35f : 2.0f * kBeat + 0.2f;
                    mix.add(cached(basses, c.bass, dur, bass), tb, 0.26f, 0.0f);
                    if (sec.drums) mix.add(thump, tb, 0.32f, 0.0f);
                } else if (sec.drums) {
                    addSnap(mix, rng, tb);
                }
                if (sec.walking && beat == 3)
                    mix.add(cached(basses, c.bass + 7.0f, 0.3f, bass), tb + 0.5f * kBeat, 0.18f, 0.0f);
                // A fill into the next section.
                if (sec.drums && b == kSectionBars - 1 && beat == 3) addSnap(mix, rng, tb + 0.5f * kBeat);
                const float shake = sec.drums ? 1.0f : 0.6f;
                mix.add(shakers[hit++ % shakers.size()], tb + 0.5f * kBeat, 0.05f * shake * rng.range(0.7f, 1.0f), kSide);
                mix.add(shakers[hit++ % shakers.size()], tb + 0.75f * kBeat, 0.02f * shake * rng.range(0.6f, 1.0f), -kSide);
            }
        }
    }
    std::vector<float> out = mix.stereo();
    normalise(out, -3.0f);
    return eng::makeAudioClip(std::move(name), 2, kRate, std::move(out));
}

}  // namespace assets
