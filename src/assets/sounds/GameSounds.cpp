#include "assets/sounds/GameSounds.h"

#include "assets/sounds/EffectSounds.h"
#include "assets/sounds/MusicLoop.h"

namespace assets {

SoundBank makeGameSounds() {
    SoundBank bank;
    auto put = [&](eng::AudioClipPtr clip) { bank[clip->name] = std::move(clip); };
    for (int v = 1; v <= sound::kVariants; ++v) {
        const auto n = static_cast<std::uint32_t>(v);
        put(makeSplat(std::string(sound::kSplat) + std::to_string(v), n));
        put(makeSwipe(std::string(sound::kSwipe) + std::to_string(v), n));
    }
    put(makeCannonThud(std::string(sound::kCannonThud)));
    put(makeBombBoom(std::string(sound::kBombBoom)));
    put(makeFreezeChime(std::string(sound::kFreezeChime)));
    put(makeFrenzyFanfare(std::string(sound::kFrenzyFanfare)));
    put(makeDoubleScore(std::string(sound::kDoubleScore)));
    put(makeClick(std::string(sound::kClick)));
    put(makeMiss(std::string(sound::kMiss)));
    put(makeTimerWarning(std::string(sound::kTimerWarning)));
    put(makeCombo(std::string(sound::kCombo)));
    put(makeMusicLoop(std::string(sound::kMusic)));
    return bank;
}

eng::AudioClipPtr findSound(const SoundBank& bank, std::string_view name) {
    auto it = bank.find(name);
    return it == bank.end() ? nullptr : it->second;
}

std::vector<eng::AudioClipPtr> soundVariants(const SoundBank& bank, std::string_view family) {
    std::vector<eng::AudioClipPtr> out;
    for (int v = 1;; ++v) {
        auto clip = findSound(bank, std::string(family) + std::to_string(v));
        if (!clip) return out;
        out.push_back(std::move(clip));
    }
}

}  // namespace assets
