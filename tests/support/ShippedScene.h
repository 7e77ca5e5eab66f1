#pragma once
#include <algorithm>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UiModule.h"
#include "scenes/Resources.h"
#include "scenes/SceneTable.h"
#include "support/Harness.h"
#include "support/ShippedSetup.h"

namespace test {

/// The game's own scenes (every template and value as shipped) on null back ends, driven by
/// pointer events in window pixels.
struct ShippedScene {
    Harness h;

    explicit ShippedScene(int scene, int width = 1280, int height = 720) {
        scenes::art();
        scenes::sounds();
        h.engine.screen().width = width;
        h.engine.screen().height = height;
        loadShippedScene(h, scene);
        h.tick();
    }

    eng::World& world() { return h.world(); }

    template <class Feed>
    void frame(Feed feed, double dt = 1.0 / 60.0) {
        h.engine.input().beginFrame();
        feed(h.engine.input());
        h.engine.frame(dt);
    }
    void idle(int frames = 1) { h.tick(frames); }

    /// Centre of a UI element in window pixels (origin top left).
    static glm::vec2 centreOf(const eng::SceneObject& o) { return windowCentreOf(o); }
    /// Clicks the active element with this name; false when there is none.
    bool click(const std::string& name) {
        eng::SceneObject* o = world().find(name);
        if (!o) return false;
        const glm::vec2 p = centreOf(*o);
        frame([&](eng::Input& in) { in.pointerDown(p, 0.0); });
        frame([&](eng::Input& in) { in.pointerUp(p, 0.0); });
        return true;
    }
    /// A swipe with the button held, `steps` frames from `from` to `to` (window pixels).
    void swipe(glm::vec2 from, glm::vec2 to, int steps = 8) {
        frame([&](eng::Input& in) { in.pointerDown(from, 0.0); });
        for (int i = 1; i <= steps; ++i) {
            const glm::vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            frame([&](eng::Input& in) { in.pointerMove(p, 0.0); });
        }
        frame([&](eng::Input& in) { in.pointerUp(to, 0.0); });
    }
    /// Window pixel of a point of the play plane, seen through the main camera.
    glm::vec2 pixelOf(glm::vec3 world) { return windowPixelOf(h.engine, world); }
};

}  // namespace test
