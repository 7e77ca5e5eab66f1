#include "scenes/SceneTable.h"

#include "engine/core/World.h"
#include "gameplay/GameModes.h"
#include "scenes/Field.h"
#include "scenes/MenuScenes.h"
#include "scenes/ModeScene.h"
#include "scenes/Resources.h"
#include "scenes/ThrownObjects.h"

namespace scenes {

void registerAll(eng::World& world) {
    registerAnimatorControllers();
    registerFaderTemplate(world);
    registerThrownObjects(world);
    world.registerScene(game::scenes::kStart, "Start", buildStartScene);
    world.registerScene(game::scenes::kMainMenu, "MainMenu", buildMainMenu);
    world.registerScene(game::scenes::kClassic, "Classic",
                        [](eng::World& w) { buildModeScene(w, game::GameModes::Classic); });
    world.registerScene(game::scenes::kArcade, "Arcade", [](eng::World& w) { buildModeScene(w, game::GameModes::Arcade); });
    world.registerScene(game::scenes::kRelax, "Relax", [](eng::World& w) { buildModeScene(w, game::GameModes::Relax); });
}

}  // namespace scenes
