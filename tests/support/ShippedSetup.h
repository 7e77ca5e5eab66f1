#pragma once
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "scenes/SceneTable.h"
#include "support/Harness.h"

namespace test {

/// The middle of a UI object in window pixels (origin top left); (-1, -1) when it has no rectangle.
inline glm::vec2 windowCentreOf(const eng::SceneObject& o) {
    const auto* rect = o.get<eng::RectTransform>();
    if (!rect) return glm::vec2(-1.0f);
    const auto c = rect->windowCorners();
    return (c[0] + c[2]) * 0.5f;
}

/// Window pixel (origin top left) of a world point, seen through the main camera; (-1, -1) without one.
inline glm::vec2 windowPixelOf(eng::Engine& engine, glm::vec3 world) {
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return glm::vec2(-1.0f);
    const glm::vec3 v = cam->worldToViewportPoint(world);
    return {v.x * static_cast<float>(engine.screen().width), (1.0f - v.y) * static_cast<float>(engine.screen().height)};
}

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
