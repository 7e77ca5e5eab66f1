#include "scenes/SceneTable.h"

#include "engine/core/World.h"
#include "gameplay/GameModes.h"

namespace scenes {

void registerAll(eng::World& world) {
    // The scenes fill in as their components land; until then each is an empty stage.
    world.registerScene(game::scenes::kStart, "Start", [](eng::World&) {});
    world.registerScene(game::scenes::kMainMenu, "MainMenu", [](eng::World&) {});
    world.registerScene(game::scenes::kClassic, "Classic", [](eng::World&) {});
    world.registerScene(game::scenes::kArcade, "Arcade", [](eng::World&) {});
    world.registerScene(game::scenes::kRelax, "Relax", [](eng::World&) {});
}

}  // namespace scenes
