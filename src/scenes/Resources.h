#pragma once
#include <memory>
#include <string_view>

#include "assets/Library.h"
#include "assets/sounds/GameSounds.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"

namespace scenes {

/// The procedural art and sound, made once per process on first use: sizes and lengths only
/// (all that the game logic reads) unless a drawing, sounding run provided them first.
const assets::Library& art();
const assets::SoundBank& sounds();
/// Hands over art and sound made elsewhere (with pixels and samples, for a window); ignored once
/// art() or sounds() has been used.
void provideArt(std::unique_ptr<assets::Library> library);
void provideSounds(assets::SoundBank bank);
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
