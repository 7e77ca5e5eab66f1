#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace assets {

/// Names of the game's clips. Splats and swipes come in variants "splat1".."splat3" and
/// "swipe1".."swipe3", for the arrays the game picks from at random.
namespace sound {
inline constexpr std::string_view kSplat = "splat";
inline constexpr std::string_view kSwipe = "swipe";
inline constexpr int kVariants = 3;
inline constexpr std::string_view kCannonThud = "cannonThud";
inline constexpr std::string_view kBombBoom = "bombBoom";
inline constexpr std::string_view kFreezeChime = "freezeChime";
inline constexpr std::string_view kFrenzyFanfare = "frenzyFanfare";
inline constexpr std::string_view kDoubleScore = "doubleScore";
inline constexpr std::string_view kClick = "click";
inline constexpr std::string_view kMiss = "miss";
inline constexpr std::string_view kTimerWarning = "timerWarning";
inline constexpr std::string_view kCombo = "combo";
inline constexpr std::string_view kMusic = "music";
}  // namespace sound

using SoundBank = std::map<std::string, eng::AudioClipPtr, std::less<>>;

/// Synthesises every clip of the game (a few tens of milliseconds), by name. Without `samples`
/// the clips only know their lengths: enough for a run that plays no sound.
SoundBank makeGameSounds(bool samples = true);
/// The clip of that name; null when there is none.
eng::AudioClipPtr findSound(const SoundBank& bank, std::string_view name);
/// The numbered variants of a family ("splat" gives splat1, splat2, ...), in order.
std::vector<eng::AudioClipPtr> soundVariants(const SoundBank& bank, std::string_view family);

}  // namespace assets
