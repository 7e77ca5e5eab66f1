/*
 * Builds the game's clips and finds them by name. makeGameSounds() lists one maker per clip, runs
 * them into fixed slots, then indexes the results by each clip's own name for findSound() and
 * soundVariants() to search.
 */
#include "assets/sounds/GameSounds.h"

#include <functional>

#include "assets/ParallelJobs.h"
#include "assets/sounds/EffectSounds.h"
#include "assets/sounds/MusicLoop.h"

namespace assets {

SoundBank makeGameSounds(bool samples) {
    std::vector<std::function<eng::AudioClipPtr()>> makers;
    // Numbering starts at 1 without gaps because soundVariants() counts that way.
    for (int v = 1; v <= sound::kVariants; ++v) {
        const auto n = static_cast<std::uint32_t>(v);
        makers.emplace_back([=] { return makeSplat(std::string(sound::kSplat) + std::to_string(v), n, samples); });
        makers.emplace_back([=] { return makeSwipe(std::string(sound::kSwipe) + std::to_string(v), n, samples); });
    }
    makers.emplace_back([=] { return makeCannonThud(std::string(sound::kCannonThud), samples); });
    makers.emplace_back([=] { return makeBombBoom(std::string(sound::kBombBoom), samples); });
    makers.emplace_back([=] { return makeFreezeChime(std::string(sound::kFreezeChime), samples); });
    makers.emplace_back([=] { return makeFrenzyFanfare(std::string(sound::kFrenzyFanfare), samples); });
    makers.emplace_back([=] { return makeDoubleScore(std::string(sound::kDoubleScore), samples); });
    makers.emplace_back([=] { return makeClick(std::string(sound::kClick), samples); });
    makers.emplace_back([=] { return makeMiss(std::string(sound::kMiss), samples); });
    makers.emplace_back([=] { return makeTimerWarning(std::string(sound::kTimerWarning), samples); });
    makers.emplace_back([=] { return makeCombo(std::string(sound::kCombo), samples); });
    makers.emplace_back([=] { return makeMusicLoop(std::string(sound::kMusic), samples); });

    // Music first (the longest to make), each clip on its own thread; lengths alone are instant.
    std::vector<eng::AudioClipPtr> clips(makers.size());
    std::vector<std::function<void()>> jobs;
    // Walks backwards so the last maker, the music, is queued first; add new makers before it.
    // Each job writes only its own slot in a vector already at full size, so no lock is needed.
    for (std::size_t i = makers.size(); i-- > 0;) jobs.emplace_back([&, i] { clips[i] = makers[i](); });
    if (samples)
        runParallel(jobs);
    else
        for (auto& job : jobs) job();
    SoundBank bank;
    // std::move is only a cast here, so the name is read before the assignment empties clip.
    for (auto& clip : clips) bank[clip->name] = std::move(clip);
    return bank;
}

// The map's transparent std::less<> allows searching by string_view without building a string.
eng::AudioClipPtr findSound(const SoundBank& bank, std::string_view name) {
    auto it = bank.find(name);
    return it == bank.end() ? nullptr : it->second;
}

std::vector<eng::AudioClipPtr> soundVariants(const SoundBank& bank, std::string_view family) {
    std::vector<eng::AudioClipPtr> out;
    // Stops at the first missing number: with only splat1 and splat3 present, just splat1 is
    // returned. An unknown family gives an empty vector.
    for (int v = 1;; ++v) {
        auto clip = findSound(bank, std::string(family) + std::to_string(v));
        if (!clip) return out;
        out.push_back(std::move(clip));
    }
}

}  // namespace assets
