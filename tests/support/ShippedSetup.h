#pragma once
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiModule.h"
#include "scenes/SceneTable.h"
#include "support/Harness.h"

namespace test {

/// The game's own scenes on a harness's null back ends: the UI, silent audio and physics modules,
/// every scene as `scenes::registerAll` builds it, and `scene` loaded. `drawUi` false skips filling
/// the UI's draw list, as a headless run does. Returns the UI module.
inline eng::UiModule& loadShippedScene(Harness& h, int scene, bool drawUi = false) {
    eng::UiModule& ui = h.engine.addModule(std::make_unique<eng::UiModule>(h.engine));
    ui.drawing = drawUi;
    h.engine.addModule(eng::makeNullAudio());
    h.engine.addModule(std::make_unique<eng::PhysicsWorld>());
    scenes::registerAll(h.world());
    h.world().loadSceneNow(scene);
    return ui;
}

}  // namespace test
