#pragma once
#include <string_view>

#include "assets/Library.h"
#include "assets/sounds/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"

namespace scenes {

/// The procedural art and sound, made once per process on first use.
const assets::Library& art();
const assets::SoundBank& sounds();
eng::AudioClipPtr sound(std::string_view name);

/// Shared materials, one per texture and shading, so surfaces that look alike batch together.
eng::MaterialPtr litMaterial(std::string_view texture);
eng::MaterialPtr additiveMaterial(std::string_view texture, eng::Color color = eng::Color(1.0f));
eng::MaterialPtr alphaMaterial(std::string_view texture, eng::Color color = eng::Color(1.0f));

/// The animation controllers the scenes load by name ("Pausepop", "Pausepopout", "Setting",
/// "Settingout", the combo tween and the cut-fruit icon's pop).
void registerAnimatorControllers();

namespace controllers {
constexpr const char* kComboTween = "ComboTween";
constexpr const char* kCutFruitIcon = "CutFruitIcon";
}  // namespace controllers

}  // namespace scenes
