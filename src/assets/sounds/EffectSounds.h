#pragma once
#include <cstdint>
#include <string>

#include "engine/audio/AudioClip.h"

// The game's short effects, synthesised at 22050 Hz mono. Each is faded in and out (no click)
// and peaks below -1 dBFS. `variant` seeds the noise so repeated sounds differ a little. Without
// `samples` a clip only knows its length (what a headless run reads).
namespace assets {

/// A wet, noisy splat (about 0.3 s).
eng::AudioClipPtr makeSplat(std::string name, std::uint32_t variant, bool samples = true);
/// An airy whoosh of swept, filtered noise (about 0.25 s).
eng::AudioClipPtr makeSwipe(std::string name, std::uint32_t variant, bool samples = true);
/// A low thud for a throw (0.45 s).
eng::AudioClipPtr makeCannonThud(std::string name, bool samples = true);
/// A crack and a noisy low rumble that dies away (1.8 s).
eng::AudioClipPtr makeBombBoom(std::string name, bool samples = true);
/// Bright bell partials in a falling sparkle (1.6 s).
eng::AudioClipPtr makeFreezeChime(std::string name, bool samples = true);
/// A rising brass-like arpeggio onto a held chord (1.3 s).
eng::AudioClipPtr makeFrenzyFanfare(std::string name, bool samples = true);
/// Two bright rising notes with a shimmer (0.6 s).
eng::AudioClipPtr makeDoubleScore(std::string name, bool samples = true);
/// A soft button click (50 ms).
eng::AudioClipPtr makeClick(std::string name, bool samples = true);
/// A short low bonk with a falling pitch (0.4 s).
eng::AudioClipPtr makeMiss(std::string name, bool samples = true);
/// A beep each second for the last six seconds of a round, the last one higher (5.5 s).
eng::AudioClipPtr makeTimerWarning(std::string name, bool samples = true);
/// A bright rising three-note blip (0.4 s).
eng::AudioClipPtr makeCombo(std::string name, bool samples = true);

}  // namespace assets
