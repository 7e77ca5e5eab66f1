#include "customisation/BladeTrail.h"

#include "customisation/BladeManager.h"
#include "engine/core/Engine.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "gameplay/SettingsAndPauseMenu.h"

namespace game {

glm::vec3 BladeTrail::toTrailPlane(const eng::Camera& cam, glm::vec2 window) const {
    const glm::vec2 screen(window.x, static_cast<float>(engine().screen().height) - window.y);
    const float depth = -cam.transform().position().z;  // the play plane, where the blade cuts
    const glm::vec3 w = cam.screenToWorldPoint(glm::vec3(screen, depth));
    return {w.x, w.y, -7.0f};
}

void BladeTrail::onCreate() { tr = object().get<eng::TrailRenderer>(); }

void BladeTrail::onStart() {
    if (tr) pickMaterial();
}

void BladeTrail::pickMaterial() {
    if (trailMaterials.empty()) return;
    // The blade the shop marks in use (blade "1x" is material x - 1), read at every press so a
    // blade chosen in the menu shows on the next swipe; only a list that does not match the
    // blades falls back to a random material.
    const int n = BladeManager::inUse(engine().store());
    const int count = static_cast<int>(trailMaterials.size());
    const int i = n >= 1 && n <= count ? n - 1 : engine().looks().range(0, count);
    tr->material = trailMaterials[static_cast<std::size_t>(i)];
}

void BladeTrail::onUpdate() {
    const eng::Input& in = engine().input();
    if (!tr) return;
    if (in.pointerWentDown()) {
        pickMaterial();
        tr->setEnabled(false);  // a hidden trail forgets its points: no streak from the last swipe
    }
    if (!in.pointerHeld()) return;
    const auto* menu = SettingsAndPauseMenu::current(world());
    if (menu && (menu->paused() || menu->gameOverShown())) return;
    const eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    transform().setPosition(toTrailPlane(*cam, in.pointerPosition()));
    tr->setEnabled(true);
    // The positions the pointer passed through during the frame, each at its moment, so a flick
    // draws the arc it made rather than a straight piece per frame. Only those of this press.
    const auto& motions = in.motions();
    std::size_t first = 0;
    for (std::size_t i = 0; i < motions.size(); ++i)
        if (motions[i].kind == eng::Input::Motion::Kind::Down) first = i;
    const eng::Time& time = engine().time();
    for (std::size_t i = first; i < motions.size(); ++i) {
        const eng::Input::Motion& m = motions[i];
        using Kind = eng::Input::Motion::Kind;
        if (m.kind != Kind::Down && m.kind != Kind::Drag) continue;
        // Real seconds before the end of the frame, turned into game seconds.
        const double ago = (time.realtimeSinceStartup() - m.time) * static_cast<double>(time.timeScale());
        tr->addPosition(toTrailPlane(*cam, m.position), time.time() - ago);
    }
}

}  // namespace game
