/*
 * Checks the synthesised sounds as sample data, without playing them. The tests share one bank,
 * built on the first call of bank() and only read afterwards, so they can run in any order. They
 * look up the clips by name, measure peaks and end samples, and then treat the music as a ring:
 * its last frame must lead into its first, and no stretch may closely repeat another. The last
 * test synthesises a second bank to compare with the shared one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "assets/sounds/GameSounds.h"

namespace {

const assets::SoundBank& bank() {
    static const assets::SoundBank b = assets::makeGameSounds();
    return b;
}

TEST(GameSounds, EveryClipTheGameAsksForIsThere) {
    using namespace assets::sound;
    for (auto name :
         {kCannonThud, kBombBoom, kFreezeChime, kFrenzyFanfare, kDoubleScore, kClick, kMiss, kTimerWarning, kCombo, kMusic})
        EXPECT_TRUE(assets::findSound(bank(), name)) << name;
    EXPECT_EQ(assets::soundVariants(bank(), kSplat).size(), std::size_t(kVariants));
    EXPECT_EQ(assets::soundVariants(bank(), kSwipe).size(), std::size_t(kVariants));
    EXPECT_FALSE(assets::findSound(bank(), "nothing"));
}

TEST(GameSounds, NoClipClipsAndEffectsStartAndEndInSilence) {
    // About 0.891 of full scale.
    const float limit = std::pow(10.0f, -1.0f / 20.0f);  // -1 dBFS
    for (const auto& [name, clip] : bank()) {
        SCOPED_TRACE(name);
        // Fatal, because front() and back() below are undefined on an empty vector.
        ASSERT_FALSE(clip->samples.empty());
        float peak = 0.0f;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, limit);
        EXPECT_GT(peak, 0.1f) << "audible";
        // The music is stereo, runs for minutes and starts at a non-zero level, so the effect
        // rules below do not fit it; the next test has its own.
        if (name == assets::sound::kMusic) continue;
        EXPECT_EQ(clip->channels, 1);
        EXPECT_LT(clip->length(), 6.0f);
        EXPECT_LT(std::abs(clip->samples.front()), 1e-3f) << "no click at the start";
        EXPECT_LT(std::abs(clip->samples.back()), 1e-3f) << "no click at the end";
    }
}

TEST(GameSounds, MusicLoopJoinsWithoutAClick) {
    const auto music = assets::findSound(bank(), assets::sound::kMusic);
    ASSERT_TRUE(music);
    EXPECT_GE(music->length(), 150.0f) << "minutes of music before it comes round again";
    EXPECT_LE(music->length(), 240.0f) << "and not more than it needs to hold in memory";
    ASSERT_EQ(music->channels, 2);
    const std::size_t n = music->frames();
    for (std::size_t c = 0; c < 2; ++c) {
        // The step across the join must look like any other step between neighbouring samples.
        double sumSq = 0.0;
        // Samples are interleaved, so channel c of frame i sits at 2 * i + c. Starting at 1 gives
        // n - 1 steps, the divisor of the mean below.
        for (std::size_t i = 1; i < n; ++i) {
            const double d = music->samples[2 * i + c] - music->samples[2 * (i - 1) + c];
            sumSq += d * d;
        }
        const double typical = std::sqrt(sumSq / static_cast<double>(n - 1));
        const double join = std::abs(music->samples[c] - music->samples[2 * (n - 1) + c]);
        EXPECT_LE(join, 3.0 * typical) << "channel " << c;
        EXPECT_GT(std::abs(music->samples[c]), 1e-4f) << "the loop's start carries the wrapped tail, not a fade";
    }
}

TEST(GameSounds, NoTwelveSecondsOfMusicSoundLikeAnyOtherTwelve) {
    // Correlation of 12 s windows (mono, averaged down to a quarter of the rate), starting on every
    // second bar, against every window at least 12 s later on the same bar grid. A loop of 12 s
    // scores 0.998; an arrangement whose repeats vary stays well below.
    const auto music = assets::findSound(bank(), assets::sound::kMusic);
    ASSERT_TRUE(music);
    constexpr std::size_t kDown = 4;
    std::vector<float> mono(music->frames() / kDown, 0.0f);
    // Sums eight samples per entry without dividing, since a constant scale cancels in the
    // correlation. The bound drops leftover frames: 10 frames give 2 entries, made from frames 0
    // to 7.
    for (std::size_t i = 0; i < mono.size() * kDown; ++i)
        mono[i / kDown] += music->samples[2 * i] + music->samples[2 * i + 1];
    const std::size_t rate = static_cast<std::size_t>(music->sampleRate) / kDown;
    const std::size_t window = 12 * rate, bar = 3 * rate, n = mono.size();
    auto at = [&](std::size_t i) { return mono[i % n]; };  // the piece joins end to start
    double worst = 0.0;
    std::size_t worstA = 0, worstB = 0;
    // The lag stops one window short of a full turn, so the second window cannot run round the
    // join into the first. In a 180 s piece the lags go from 12 to 168 s in steps of 3 s.
    for (std::size_t a = 0; a < n; a += 2 * bar)
        for (std::size_t lag = window; lag + window <= n; lag += bar) {
            double ab = 0.0, aa = 0.0, bb = 0.0;
            for (std::size_t i = 0; i < window; ++i) {
                const double x = at(a + i), y = at(a + lag + i);
                ab += x * y;
                aa += x * x;
                bb += y * y;
            }
            // 1 means the same shape at any loudness. The small term keeps two silent windows from
            // giving 0 / 0.
            const double r = ab / std::sqrt(aa * bb + 1e-12);
            if (r > worst) {
                worst = r;
                worstA = a / rate;
                worstB = (a + lag) % n / rate;
            }
        }
    EXPECT_LT(worst, 0.6) << "the windows at " << worstA << " s and " << worstB << " s";
}

TEST(GameSounds, SynthesisIsDeterministic) {
    const auto again = assets::makeGameSounds();
    // Exact equality of every float, with no tolerance.
    for (const auto& [name, clip] : bank()) EXPECT_EQ(clip->samples, again.at(name)->samples) << name;
}

}  // namespace
