#pragma once
#include <string>

namespace eng {
class World;
}

namespace scenes {

/// Physics layers of the play field.
namespace layers {
constexpr int kSliceable = 9;  ///< fruit, bombs and bananas: what the blade's ray looks for
constexpr int kBoundary = 10;
constexpr int kDebris = 11;  ///< halves and pieces: they touch nothing
}  // namespace layers

/// Template names.
std::string fruitTemplate(const std::string& kind);
std::string menuFruitTemplate(const std::string& kind);
/// In ObjectType order: double score, frenzy, freeze, minus ten, game over.
std::string otherTemplate(int objectType);

/// Registers the fruit of every kind (with their debris, slices, splatters and bursts), the
/// bombs and the power-up bananas (with their debris and bursts).
void registerThrownObjects(eng::World& world);

/// Makes ready, ahead of play, copies of what cuts leave behind (about as many of each as a busy
/// round has at once), so that cutting never builds one.
void prepareLeftovers(eng::World& world);

/// Gravity, layers and their collisions for a play field.
void setUpFieldPhysics();

}  // namespace scenes
