#pragma once
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiModule.h"
#include "gameplay/Session.h"
#include "platform/LocalGameServices.h"
#include "scenes/SceneTable.h"
#include "support/Harness.h"
#include "support/RecordingPlatform.h"
#include "support/ShippedSetup.h"

namespace test {

/// The shipped scenes with null back ends, started in a scene (the main menu by default), and
/// a player's pointer: presses land on whatever is drawn at that pixel.
struct MenuFixture {
    Harness h;
    RecordingPlatform::Scope platform{h.engine};  ///< the browser, clipboard and lock screen the menus reached
    eng::UiModule* ui = nullptr;

    /// ownAddress: where the game is reached (a page's address), known before the scene is built.
    explicit MenuFixture(int scene = 1, std::string ownAddress = {}) {
        platform.calls->address = std::move(ownAddress);
        game::session(h.engine).installGameServices(std::make_unique<game::LocalGameServices>());
        ui = &loadShippedScene(h, scene, true);
        h.tick(2);
    }

    eng::World& world() { return h.world(); }
    eng::AudioSystem& audio() { return *h.engine.module<eng::AudioSystem>(); }

    /// An active object by its path of names from a root object ("StoreCanvas/Store/Panel/Close").
    eng::SceneObject* find(const std::string& path) {
        std::stringstream parts(path);
        std::string name;
        std::getline(parts, name, '/');
        eng::SceneObject* o = world().find(name);
        while (o && std::getline(parts, name, '/')) o = o->findChild(name);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    /// The window pixel at the middle of a UI object.
    glm::vec2 centreOf(const std::string& path) {
        eng::SceneObject* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? windowCentreOf(*o) : glm::vec2(-1.0f);
    }
    /// One frame with the input `feed(input, t)` gives it, t the real time the frame starts at.
    template <class Feed>
    void frame(Feed feed) {
        eng::Input& in = h.engine.input();
        in.beginFrame();
        feed(in, h.engine.time().realtimeSinceStartup());
        h.engine.frame(1.0 / 60.0);
    }
    /// Presses and releases the pointer at a window pixel, a frame each, then lets a frame pass.
    void clickAt(glm::vec2 p) {
        frame([p](eng::Input& in, double t) { in.pointerDown(p, t); });
        frame([p](eng::Input& in, double t) { in.pointerUp(p, t); });
        h.tick();
    }
    /// Clicks the middle of a UI object, as a player would: it must be what is drawn on top there.
    void click(const std::string& path) {
        const glm::vec2 p = centreOf(path);
        const eng::Graphic* top = ui->raycast(p);
        eng::SceneObject* target = find(path);
        bool onTarget = false;
        for (const eng::SceneObject* o = top ? &top->object() : nullptr; o; o = o->parent()) onTarget |= o == target;
        EXPECT_TRUE(onTarget) << path << " is covered at " << p.x << ", " << p.y << " by "
                              << (top ? top->object().name : std::string("nothing"));
        clickAt(p);
    }
    /// Opens a pop-up with a click and waits out its opening animation.
    void open(const std::string& button) {
        click(button);
        h.run(0.5);
    }
    /// One frame with a key pressed.
    void key(const char* name) {
        frame([name](eng::Input& in, double) { in.keyDown(name); });
        frame([name](eng::Input& in, double) { in.keyUp(name); });
    }
};

}  // namespace test
