/*
 * Synthesises each short effect into a float buffer, one sample at a time. A maker sizes its
 * buffer from a length in seconds, sums its layers there, and passes it to finish() for level,
 * fades and wrapping; the bar, brass and blip helpers add into the buffer, so voices can overlap.
 * Without samples a maker returns before any synthesis, using the same frame count as the full
 * clip. Noise seeds are fixed per sound, so the order of draws is part of the result: inserting
 * one changes what follows. Generators and filters are local to each call, which lets makers run
 * on separate threads.
 */
#include "assets/sounds/EffectSounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/sounds/Synth.h"

namespace assets {

using namespace synth;

namespace {

constexpr float kDt = 1.0f / kRate;

/// A mono clip of that many frames that holds no samples.
eng::AudioClipPtr lengthOnly(std::string name, std::size_t frameCount) {
    return eng::makeLengthOnlyClip(std::move(name), 1, kRate, frameCount);
}

/// Fades the edges, sets the peak and wraps the samples as a mono clip.
eng::AudioClipPtr finish(std::string name, std::vector<float> s, float peakDb, float fadeIn = 0.002f,
                         float fadeOut = 0.012f) {
    // The level is set before the fades, so a peak that lies inside a fade ends up below peakDb.
    normalise(s, peakDb);
    fadeEdges(s, 1, fadeIn, fadeOut);
    return eng::makeAudioClip(std::move(name), 1, kRate, std::move(s));
}

/// A struck metal bar (glockenspiel partials 1, 2.76, 5.40, 8.93), added into out from `start`.
void addBar(std::vector<float>& out, float start, float f0, float amp, float tau) {
    // Ratios must stay in ascending order, because the loop stops at the first partial that is too
    // high. Higher partials are quieter and die sooner: with tau 0.5 the four decay at 0.5, 0.225,
    // 0.11 and 0.06 s.
    static constexpr float kRatio[] = {1.0f, 2.76f, 5.40f, 8.93f};
    static constexpr float kAmp[] = {1.0f, 0.45f, 0.22f, 0.10f};
    static constexpr float kTau[] = {1.0f, 0.45f, 0.22f, 0.12f};
    const std::size_t at = frames(start);
    for (int p = 0; p < 4; ++p) {
        const float f = f0 * kRatio[p];
        // Keeps partials clear of half the sample rate, where they would alias. At 22050 Hz the
        // limit is 9922.5 Hz, so E7 (about 2637 Hz) keeps its 7278 Hz partial and loses the one
        // near 14240 Hz.
        if (f > 0.45f * kRate) break;
        Resonator a(f), b(f * 1.0012f);
        Decay d(tau * kTau[p]);
        for (std::size_t i = at; i < out.size(); ++i) {
            const float t = static_cast<float>(i - at) * kDt;
            const float e = amp * kAmp[p] * d.step() * smoothRise(t, 0.0015f);
            // Stops once the partial is inaudible. The time test is needed because the attack also
            // starts near zero and would otherwise end the loop on its first sample.
            if (e < 1e-4f && t > 0.01f) break;
            // Two strings a hair apart shimmer like a real bar.
            out[i] += e * 0.5f * (a.step() + b.step());
        }
    }
}

/// A tone of harmonics 1..8 with 1/n amplitudes, the upper ones swelling in later (brass-like);
/// with vibrato (a fraction of the pitch) after its first 0.15 s.
void addBrass(std::vector<float>& out, float start, float dur, float f0, float amp, float vibrato) {
    const std::size_t at = frames(start);
    // The inner min stops the unsigned subtraction from wrapping when the start lies past the end;
    // the length is then 0. The extra 0.25 s leaves room for the release, about six of its 0.04 s
    // time constants.
    const std::size_t len = std::min(out.size() - std::min(out.size(), at), frames(dur + 0.25f));
    // Counts the harmonics that fit under the alias limit. C6, the highest note used here, still
    // gets all eight: 8 x 1046.5 is 8372 Hz, below 9922.5 Hz.
    int partials = 0;
    while (partials < 8 && f0 * static_cast<float>(partials + 1) < 0.45f * kRate) ++partials;
    // Two sets of generators for the same harmonics: osc takes a new frequency at every step, as
    // vibrato needs, while steady is tuned once for notes that hold their pitch.
    std::vector<Osc> osc(static_cast<std::size_t>(partials));
    std::vector<Resonator> steady;
    for (int n = 1; n <= partials; ++n) steady.emplace_back(f0 * static_cast<float>(n));
    Osc lfo;
    // The slowest harmonic, the eighth, rises over 0.006 + 0.008 x 8 = 0.07 s, so the weights are
    // final by 0.08 s and are no longer recomputed. Lengthening the rise means raising this too,
    // or the upper harmonics freeze partway.
    const std::size_t swellEnd = frames(0.08f);
    std::vector<float> weight(static_cast<std::size_t>(partials));
    for (std::size_t i = 0; i < len; ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float env = amp * smoothRise(t, 0.012f) * (t < dur ? 1.0f : decay(t - dur, 0.04f));
        // The depth eases in after 0.15 s so the attack stays in tune. A vibrato of 0.004 bends
        // the pitch by up to 0.4%, about 7 cents.
        const float vib = vibrato > 0.0f ? 1.0f + vibrato * smoothRise(t - 0.15f, 0.2f) * lfo.step(5.5f) : 1.0f;
        if (i <= swellEnd)
            for (int n = 1; n <= partials; ++n)
                weight[static_cast<std::size_t>(n - 1)] = smoothRise(t, 0.006f + 0.008f * static_cast<float>(n)) /
                                                          static_cast<float>(n);
        float v = 0.0f;
        if (vibrato > 0.0f)
            for (std::size_t k = 0; k < weight.size(); ++k)
                v += weight[k] * osc[k].step(f0 * static_cast<float>(k + 1) * vib);
        else
            for (std::size_t k = 0; k < weight.size(); ++k) v += weight[k] * steady[k].step();
        out[at + i] += env * v;
    }
}

/// A short sine blip with a little upward bend at its start.
void addBlip(std::vector<float>& out, float start, float f0, float amp, float tau) {
    // There is no early exit: the blip runs to the end of the buffer, and only tau decides how
    // long it is heard.
    const std::size_t at = frames(start);
    Osc o1, o2, o3;
    for (std::size_t i = at; i < out.size(); ++i) {
        const float t = static_cast<float>(i - at) * kDt;
        // Starts 3% flat and settles within a few hundredths of a second: an 880 Hz blip begins
        // near 854 Hz.
        const float f = f0 * (1.0f - 0.03f * decay(t, 0.015f));
        const float e = amp * smoothRise(t, 0.002f) * decay(t, tau);
        out[i] += e * (o1.step(f) + 0.25f * o2.step(2.0f * f) + 0.08f * o3.step(3.0f * f));
    }
}

}  // namespace

// Layers darkening noise, a wandering resonance and a falling thump, then scatters droplets and
// saturates the sum. The variant sets more than the seed: variants 1, 2 and 3 last 0.33, 0.36 and
// 0.30 s, centre the gurgle on 1000, 1200 and 800 Hz, and get 5, 6 and 4 droplets.
eng::AudioClipPtr makeSplat(std::string name, std::uint32_t variant, bool samples) {
    Noise rng(0x5b1a7u + variant * 7919u);
    const float len = 0.30f + 0.03f * static_cast<float>(variant % 3);
    if (!samples) return lengthOnly(std::move(name), frames(len));
    std::vector<float> s(frames(len), 0.0f);
    Svf body, gurgle;
    Osc thump;
    OnePole wobble, slosh;
    wobble.setCutoff(40.0f);
    slosh.setCutoff(25.0f);
    const float centre = 800.0f + 200.0f * static_cast<float>(variant % 3);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float n = rng.next();
        // The clamp holds the gurgle's frequency factor between 0.4 and 1.6, so a centre of 800 Hz
        // stays within 320 to 1280 Hz however far the filtered noise swings.
        const float drift = std::clamp(slosh.lowpass(rng.next() * 6.0f), -1.0f, 1.0f);
        // Retunes the filters every 16 samples rather than on each one, about 0.7 ms apart. Index
        // 0 counts, so both are tuned before they first process a sample.
        if (i % 16 == 0) {
            body.set(500.0f + 2600.0f * decay(t, 0.05f), 0.8f);
            // The resonance wanders, as liquid does, so it never settles into a tone.
            gurgle.set(centre * (1.0f + 0.6f * drift), 2.5f);
        }
        // The burst of juice: noise that darkens fast, with a bubbly resonance riding on it.
        const float wet = 0.6f + 0.4f * wobble.lowpass(rng.next() * 4.0f);
        const float burst = body.process(n).low * decay(t, 0.045f);
        // Driven by the same noise sample as the burst but with a longer decay, so the bubbling is
        // what remains as the burst fades.
        const float bubble = gurgle.process(n).band * decay(t, 0.07f) * wet;
        // The soft hit of the fruit's flesh: a low sine dropping in pitch.
        const float f = 75.0f + 160.0f * decay(t, 0.02f);
        const float hit = thump.step(f) * decay(t, 0.05f);
        s[i] = 0.9f * burst + 1.4f * bubble + 0.55f * hit;
    }
    // Droplets: tiny rising chirps scattered after the hit.
    const int drops = 4 + static_cast<int>(variant % 3);
    for (int d = 0; d < drops; ++d) {
        // A droplet may start 0.06 s before the end yet run for up to 0.09 s, hence the size check
        // in its loop. Later droplets are scaled down by their start time.
        const float start = rng.range(0.03f, len - 0.06f);
        const float f0 = rng.range(450.0f, 900.0f);
        const float amp = rng.range(0.15f, 0.35f) * decay(start, 0.15f);
        Osc o;
        const std::size_t at = frames(start);
        for (std::size_t i = at; i < s.size() && i < at + frames(0.09f); ++i) {
            const float t = static_cast<float>(i - at) * kDt;
            const float f = f0 * (1.0f + 1.2f * (1.0f - decay(t, 0.01f)));
            s[i] += amp * smoothRise(t, 0.002f) * decay(t, 0.01f) * o.step(f);
        }
    }
    // Saturates before finish() sets the level, so the 1.6 controls how hard peaks are squashed,
    // not how high the clip peaks.
    for (float& x : s) x = soft(1.6f * x);
    return finish(std::move(name), std::move(s), -2.0f, 0.001f, 0.02f);
}

// One envelope drives both loudness and filter frequency, so the noise is brightest where it is
// loudest. The top frequency is 3700, 4200 and 3200 Hz for variants 1, 2 and 3.
eng::AudioClipPtr makeSwipe(std::string name, std::uint32_t variant, bool samples) {
    Noise rng(0x5a1feu + variant * 104729u);
    const float len = 0.22f + 0.03f * static_cast<float>(variant % 3);
    const float top = 3200.0f + 500.0f * static_cast<float>(variant % 3);  // Hz at the fastest point
    const float peakAt = 0.38f;                                            // of the length
    if (!samples) return lengthOnly(std::move(name), frames(len));
    std::vector<float> s(frames(len), 0.0f);
    Svf band, air;
    air.set(6000.0f, 0.7f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float u = static_cast<float>(i) / static_cast<float>(s.size());
        // Rises fast, trails off slower, like a blade passing close by.
        const float shape = u < peakAt ? std::sin(0.5f * kPi * u / peakAt)
                                       : std::cos(0.5f * kPi * (u - peakAt) / (1.0f - peakAt));
        // Squaring the quarter waves gives a flat start and end as well as a smooth crest. Halfway
        // up the rise (u = 0.19) this is 0.5, which puts the band of variant 3 at 450 + 2750 x 0.5
        // = 1825 Hz.
        const float env = shape * shape;
        if (i % 16 == 0) band.set(450.0f + (top - 450.0f) * env, 1.1f);
        const float n = rng.next();
        s[i] = env * (band.process(n).band + 0.12f * air.process(n).high);
    }
    return finish(std::move(name), std::move(s), -5.0f, 0.002f, 0.02f);
}

// A sine falling from 114 towards 44 Hz carries the weight, while a much shorter puff of noise
// marks the onset. The two low-pass filters in series cut the noise's highs more steeply than one
// would.
eng::AudioClipPtr makeCannonThud(std::string name, bool samples) {
    Noise rng(0x7bd0u);
    if (!samples) return lengthOnly(std::move(name), frames(0.45f));
    std::vector<float> s(frames(0.45f), 0.0f);
    Osc body;
    OnePole puff, puff2;
    puff.setCutoff(700.0f);
    puff2.setCutoff(700.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float f = 44.0f + 70.0f * decay(t, 0.06f);
        const float low = body.step(f) * smoothRise(t, 0.002f) * decay(t, 0.11f);
        const float air = puff2.lowpass(puff.lowpass(rng.next())) * decay(t, 0.03f);
        s[i] = soft(1.8f * low + 1.5f * air);
    }
    return finish(std::move(name), std::move(s), -3.0f, 0.001f, 0.03f);
}

// Three layers fade at different speeds: the crack in milliseconds, then the sub sine, then the
// roar. The roar is still faintly present at 1.8 s, so finish() gets a long 0.15 s fade-out.
eng::AudioClipPtr makeBombBoom(std::string name, bool samples) {
    Noise rng(0xb00au);
    if (!samples) return lengthOnly(std::move(name), frames(1.8f));
    std::vector<float> s(frames(1.8f), 0.0f);
    Svf rumble, dark;
    OnePole flutter;
    dark.set(300.0f, 0.7f);
    flutter.setCutoff(6.0f);
    Osc sub;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        if (i % 16 == 0) rumble.set(110.0f + 2400.0f * decay(t, 0.18f), 0.7f);
        const float n = rng.next();
        const float crack = n * decay(t, 0.006f);
        // The clamp keeps this gain between 0.65 and 1.35, so the slow flutter can never silence
        // the roar or flip its sign.
        const float wobble = 1.0f + 0.35f * std::clamp(flutter.lowpass(rng.next()) * 12.0f, -1.0f, 1.0f);
        const float roar = (rumble.process(n).low + 0.6f * dark.process(n).low) * decay(t, 0.42f) * wobble;
        const float low = sub.step(28.0f + 40.0f * decay(t, 0.25f)) * decay(t, 0.35f);
        s[i] = soft(2.2f * (0.5f * crack + 1.2f * roar + 0.8f * low)) * smoothRise(t, 0.002f);
    }
    return finish(std::move(name), std::move(s), -1.5f, 0.001f, 0.15f);
}

// The bars start 55 ms apart and ring over one another in the shared buffer; the last, at 0.165 s,
// is the loudest.
eng::AudioClipPtr makeFreezeChime(std::string name, bool samples) {
    if (!samples) return lengthOnly(std::move(name), frames(1.6f));
    std::vector<float> s(frames(1.6f), 0.0f);
    // E6 B6 G#6 E7, quick and then ringing, like ice crystals catching the light.
    const float notes[] = {88.0f, 95.0f, 92.0f, 100.0f};
    for (int i = 0; i < 4; ++i) addBar(s, 0.055f * static_cast<float>(i), midiHz(notes[i]), i == 3 ? 0.8f : 0.6f, 0.5f);
    // A breath of high noise under it: frost.
    Noise rng(0xf7eeu);
    Svf hiss;
    hiss.set(7000.0f, 0.8f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        s[i] += 0.04f * hiss.process(rng.next()).band * smoothRise(t, 0.05f) * decay(t, 0.35f);
    }
    return finish(std::move(name), std::move(s), -3.0f, 0.001f, 0.15f);
}

// Run notes start every 0.1 s but hold for 0.13 s, so each overlaps the next. The final notes hold
// until 1.06 s, leaving 0.24 s for their release.
eng::AudioClipPtr makeFrenzyFanfare(std::string name, bool samples) {
    if (!samples) return lengthOnly(std::move(name), frames(1.3f));
    std::vector<float> s(frames(1.3f), 0.0f);
    // G4 C5 E5 G5, then C6 held over a C major chord.
    const float run[] = {67.0f, 72.0f, 76.0f, 79.0f};
    for (int i = 0; i < 4; ++i) addBrass(s, 0.1f * static_cast<float>(i), 0.13f, midiHz(run[i]), 0.25f, 0.0f);
    // Only the top note has vibrato, and it is far louder than the chord notes below, so it stands
    // out as the melody.
    addBrass(s, 0.4f, 0.66f, midiHz(84.0f), 0.25f, 0.004f);
    for (float n : {72.0f, 76.0f, 79.0f}) addBrass(s, 0.4f, 0.66f, midiHz(n), 0.07f, 0.0f);
    for (float& x : s) x = soft(x);  // rounds the peaks a little, no more
    return finish(std::move(name), std::move(s), -4.0f, 0.002f, 0.08f);
}

// The second blip enters at 80 ms while the first still rings. The bar starts with it an octave
// higher, so the two fuse into one note.
eng::AudioClipPtr makeDoubleScore(std::string name, bool samples) {
    if (!samples) return lengthOnly(std::move(name), frames(0.6f));
    std::vector<float> s(frames(0.6f), 0.0f);
    addBlip(s, 0.0f, midiHz(81.0f), 0.6f, 0.08f);   // A5
    addBlip(s, 0.08f, midiHz(88.0f), 0.7f, 0.2f);   // E6
    addBar(s, 0.08f, midiHz(100.0f), 0.18f, 0.4f);  // a glint on top
    return finish(std::move(name), std::move(s), -3.0f, 0.001f, 0.08f);
}

// No layer has an attack ramp of its own, so the fade-in given to finish() is the only one. It is
// 0.5 ms because the tick decays in 1.5 ms and a longer fade would swallow it.
eng::AudioClipPtr makeClick(std::string name, bool samples) {
    Noise rng(0xc11cu);
    if (!samples) return lengthOnly(std::move(name), frames(0.05f));
    std::vector<float> s(frames(0.05f), 0.0f);
    Osc a, b;
    OnePole soften;
    soften.setCutoff(3500.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        const float tick = soften.lowpass(rng.next()) * decay(t, 0.0015f);
        s[i] = 0.6f * a.step(1400.0f) * decay(t, 0.005f) + 0.5f * b.step(700.0f) * decay(t, 0.009f) + 0.5f * tick;
    }
    return finish(std::move(name), std::move(s), -9.0f, 0.0005f, 0.01f);
}

// The pitch starts at 320 Hz and has sagged to about 135 Hz by 0.4 s. The second oscillator
// follows at twice that frequency, and a brief filtered noise knock marks the contact.
eng::AudioClipPtr makeMiss(std::string name, bool samples) {
    Noise rng(0x0155u);
    if (!samples) return lengthOnly(std::move(name), frames(0.4f));
    std::vector<float> s(frames(0.4f), 0.0f);
    Osc o1, o2;
    OnePole knock;
    knock.setCutoff(900.0f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) * kDt;
        // A hollow bonk that sags: fast drop on the hit, then a slow slide down.
        const float f = (150.0f + 170.0f * decay(t, 0.03f)) * (1.0f - 0.25f * t);
        const float e = smoothRise(t, 0.003f) * decay(t, 0.1f);
        const float v = o1.step(f) + 0.3f * o2.step(2.0f * f);
        s[i] = e * v + 0.4f * knock.lowpass(rng.next()) * decay(t, 0.008f);
    }
    for (float& x : s) x = soft(1.3f * x);
    return finish(std::move(name), std::move(s), -3.0f, 0.001f, 0.05f);
}

eng::AudioClipPtr makeTimerWarning(std::string name, bool samples) {
    if (!samples) return lengthOnly(std::move(name), frames(5.5f));
    std::vector<float> s(frames(5.5f), 0.0f);
    // Beeps fall on whole seconds counted from the clip's start, so the moment playback begins
    // decides whether they match a clock. The last ends by 5 + 0.22 + 0.12 = 5.34 s, inside the
    // 5.5 s buffer.
    for (int k = 0; k < 6; ++k) {
        const bool last = k == 5;
        const float f = last ? 1320.0f : 990.0f;
        const float dur = last ? 0.22f : 0.09f;
        const std::size_t at = frames(static_cast<float>(k));
        // Created anew for each beep, so every beep starts from the same phase.
        Resonator a(f), b(2.0f * f);
        for (std::size_t i = at; i < at + frames(dur + 0.12f) && i < s.size(); ++i) {
            const float t = static_cast<float>(i - at) * kDt;
            const float e = smoothRise(t, 0.004f) * (t < dur ? 1.0f : decay(t - dur, 0.012f));
            s[i] += e * (a.step() + 0.2f * b.step());
        }
    }
    return finish(std::move(name), std::move(s), -4.0f, 0.001f, 0.01f);
}

// The notes form a major triad, 50 ms apart. The last decays about half as fast as the others, so
// the run ends on a ring.
eng::AudioClipPtr makeCombo(std::string name, bool samples) {
    if (!samples) return lengthOnly(std::move(name), frames(0.4f));
    std::vector<float> s(frames(0.4f), 0.0f);
    // C6 E6 G6, each a little louder.
    addBlip(s, 0.0f, midiHz(84.0f), 0.45f, 0.05f);
    addBlip(s, 0.05f, midiHz(88.0f), 0.55f, 0.05f);
    addBlip(s, 0.10f, midiHz(91.0f), 0.7f, 0.11f);
    return finish(std::move(name), std::move(s), -3.0f, 0.001f, 0.05f);
}

}  // namespace assets
