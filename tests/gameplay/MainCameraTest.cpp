#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "gameplay/Tags.h"
#include "support/ShippedScene.h"

namespace {

/// The scene's own camera, looked up without Camera::main's cache.
eng::Camera* sceneCamera(eng::World& world) {
    eng::SceneObject* o = world.findWithTag(game::Tags::cameraTag);
    return o ? o->get<eng::Camera>() : nullptr;
}

// Each scene builds its own camera. The main camera is asked for every frame (the listener, the
// renderer), so a cache is warm when a load comes; after it the answer is the new scene's camera.
TEST(MainCamera, FollowsEveryLoadToTheNewScenesCamera) {
    test::ShippedScene s(1);
    eng::Ref<eng::Camera> previous = eng::Camera::main();
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous.get(), sceneCamera(s.world()));
    for (int scene : {2, 3, 4, 1, 1}) {  // the last one reloads the scene showing
        SCOPED_TRACE("scene " + std::to_string(scene));
        s.world().loadScene(scene);
        s.idle(2);
        ASSERT_EQ(s.world().currentScene(), scene);
        EXPECT_FALSE(previous) << "the last scene's camera went with it";
        eng::Camera* main = eng::Camera::main();
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main, sceneCamera(s.world()));
        EXPECT_TRUE(main->object().inScene());
        previous = main;
    }
}

// The cache must let go of a camera that is switched off or destroyed in the middle of a scene.
TEST(MainCamera, IsNoneOnceTheCameraIsSwitchedOffOrDestroyed) {
    test::ShippedScene s(3);
    eng::Camera* main = eng::Camera::main();
    ASSERT_NE(main, nullptr);
    main->setEnabled(false);
    EXPECT_EQ(eng::Camera::main(), nullptr);
    main->setEnabled(true);
    EXPECT_EQ(eng::Camera::main(), main);
    eng::Ref<eng::Camera> gone = main;
    s.world().destroy(main->object());
    s.idle();
    EXPECT_FALSE(gone);
    EXPECT_EQ(eng::Camera::main(), nullptr);
    EXPECT_EQ(eng::Camera::main(s.world()), nullptr);
}

}  // namespace
