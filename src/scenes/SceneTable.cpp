#include "scenes/SceneTable.h"

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "gameplay/GameModes.h"
#include "gameplay/Session.h"
#include "scenes/Field.h"
#include "scenes/MenuScenes.h"
#include "scenes/ModeScene.h"
#include "scenes/Resources.h"
#include "scenes/ThrownObjects.h"

namespace scenes {

namespace {
/// Every scene starts at normal speed: a pause or a freeze of the scene left behind would
/// otherwise carry over, since the calls that end them die with that scene.
eng::SceneBuilder atNormalSpeed(eng::SceneBuilder build) {
    return [build = std::move(build)](eng::World& w) {
        w.engine().time().setTimeScale(1.0f);
        build(w);
    };
}
}  // namespace

void registerAll(eng::World& world) {
    game::session(world.engine());  // before any frame: the engine's modules are not added mid-frame
    registerAnimatorControllers();
    registerFaderTemplate(world);
    registerThrownObjects(world);
    world.registerScene(game::sceneIndex::kStart, "Start", atNormalSpeed(buildStartScene));
    world.registerScene(game::sceneIndex::kMainMenu, "MainMenu", atNormalSpeed(buildMainMenu));
    world.registerScene(game::sceneIndex::kClassic, "Classic",
                        atNormalSpeed([](eng::World& w) { buildModeScene(w, game::GameModes::Classic); }));
    world.registerScene(game::sceneIndex::kArcade, "Arcade",
                        atNormalSpeed([](eng::World& w) { buildModeScene(w, game::GameModes::Arcade); }));
    world.registerScene(game::sceneIndex::kRelax, "Relax",
                        atNormalSpeed([](eng::World& w) { buildModeScene(w, game::GameModes::Relax); }));
}

}  // namespace scenes
