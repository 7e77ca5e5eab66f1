#pragma once
#include <vector>

#include "engine/data/Image.h"
#include "engine/render/Material.h"

namespace eng {
class World;
class SceneObject;
class AudioSource;
}  // namespace eng

namespace scenes {

/// The main camera at (0, 0, -80) looking along +z, with the bomb shake and colour fringes.
eng::SceneObject& mainCamera(eng::World& w);
/// The play field's backdrop at z = 56: the chosen theme, darker than the fruit.
eng::SceneObject& backdrop(eng::World& w);
/// An object with one audio source of a named clip.
eng::AudioSource& soundSource(eng::SceneObject& on, const char* clip, float volume = 1.0f);
/// The objects every scene carries: the fader's caller (the fader and its overlay persist).
void persistentObjects(eng::World& w);
/// The blade trail's materials, one per blade in the shop's order; the trail takes the one of
/// the blade in use.
std::vector<eng::MaterialPtr> bladeTrailMaterials();
struct Blade {
    eng::SceneObject* slicer;
    eng::SceneObject* trail;
};
/// The blade: the slicer (with its hit-box parent) and the glowing trail that follows the pointer.
/// With hit boxes, fast swipes cut what passes between two frames too.
Blade blade(eng::World& w, bool hitBoxes);
/// Registers the fader's overlay template.
void registerFaderTemplate(eng::World& w);

}  // namespace scenes
