#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>

#include "assets/sounds/GameSounds.h"

namespace {

const assets::SoundBank& bank() {
    static const assets::SoundBank b = assets::makeGameSounds();
    return b;
}

TEST(GameSounds, EveryClipTheGameAsksForIsThere) {
    using namespace assets::sound;
    for (auto name : {kCannonThud, kBombBoom, kFreezeChime, kFrenzyFanfare, kDoubleScore, kClick, kMiss, kTimerWarning,
                      kCombo, kMusic})
        EXPECT_TRUE(assets::findSound(bank(), name)) << name;
    EXPECT_EQ(assets::soundVariants(bank(), kSplat).size(), std::size_t(kVariants));
    EXPECT_EQ(assets::soundVariants(bank(), kSwipe).size(), std::size_t(kVariants));
    EXPECT_FALSE(assets::findSound(bank(), "nothing"));
}

TEST(GameSounds, NoClipClipsAndEffectsStartAndEndInSilence) {
    const float limit = std::pow(10.0f, -1.0f / 20.0f);  // -1 dBFS
    for (const auto& [name, clip] : bank()) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(clip->samples.empty());
        float peak = 0.0f;
        for (float s : clip->samples) peak = std::max(peak, std::abs(s));
        EXPECT_LE(peak, limit);
        EXPECT_GT(peak, 0.1f) << "audible";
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
    EXPECT_GE(music->length(), 8.0f);
    EXPECT_LE(music->length(), 16.0f);
    ASSERT_EQ(music->channels, 2);
    const std::size_t n = music->frames();
    for (std::size_t c = 0; c < 2; ++c) {
        // The step across the join must look like any other step between neighbouring samples.
        double sumSq = 0.0;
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

TEST(GameSounds, SynthesisIsDeterministic) {
    const auto again = assets::makeGameSounds();
    for (const auto& [name, clip] : bank()) EXPECT_EQ(clip->samples, again.at(name)->samples) << name;
}

void writeWav(const std::string& path, const eng::AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const auto channels = static_cast<std::uint16_t>(clip.channels);
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate);
    const auto bytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float s : clip.samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lrint(s * 32767.0f))));
}

// A listening aid, not a check: PB_SOUND_DIR=/tmp/sounds writes every clip as a 16-bit WAV.
TEST(GameSounds, WritesWavsWhenAskedTo) {
    const char* dir = std::getenv("PB_SOUND_DIR");
    if (!dir) GTEST_SKIP() << "set PB_SOUND_DIR to write the clips as WAV files";
    for (const auto& [name, clip] : bank()) writeWav(std::string(dir) + "/" + name + ".wav", *clip);
}

}  // namespace
