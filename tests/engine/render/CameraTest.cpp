/*
 * Checks a perspective camera's conversions between world, screen and viewport space, the rays it
 * casts through pixels and the lookup of the main camera. The fixture puts one tagged camera into
 * the harness world; the tests then turn it, disable it or resize the screen and compare the
 * results with values worked out from its pose.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/Harness.h"

namespace {

/// The game's camera: at (0, 0, -80) looking along +z, 1280x720 pixels.
struct CameraFixture : ::testing::Test {
    test::Harness h;
    eng::Camera* camera = nullptr;

    void SetUp() override {
        auto& o = h.world().create("Main Camera");
        o.tag = "MainCamera";
        o.transform().setPosition({0.0f, 0.0f, -80.0f});
        camera = &o.add<eng::Camera>();
    }
};

// Compares axis by axis, so tol bounds each component and not the distance between the points.
void expectNear(glm::vec3 a, glm::vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraFixture, MainFindsTheTaggedEnabledCamera) {
    EXPECT_EQ(eng::Camera::main(), camera);
    // A disabled camera is not handed out even when it is the one tagged, so callers of main()
    // have to expect null.
    camera->setEnabled(false);
    EXPECT_EQ(eng::Camera::main(), nullptr);
}

TEST_F(CameraFixture, WorldToScreenAndBackReturnsThePoint) {
    struct Case {
        glm::vec3 cameraEuler;  // degrees
        glm::vec3 world;
    };
    // The points lie in front of the camera, from about 10 units away, as (1, 2, -70) does, to
    // more than 130. The turned cameras catch a mistake in the rotation that an unrotated one
    // would hide.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},   {{0, 0, 0}, {30, -20, 0}}, {{0, 0, 0}, {-45, 25, 56}},
        {{0, 0, 0}, {1, 2, -70}}, {{10, 20, 5}, {5, 8, 10}}, {{-15, -30, 0}, {-20, -10, 30}},
    };
    for (const Case& c : cases) {
        camera->transform().setEulerAngles(c.cameraEuler);
        const glm::vec3 screen = camera->worldToScreenPoint(c.world);
        const glm::vec3 back = camera->screenToWorldPoint(screen);
        // The tolerance grows with the size of the coordinates, as float error does: (30, -20, 0)
        // has length 36.1 and gets about 0.037.
        expectNear(back, c.world, 1e-3f * (1.0f + glm::length(c.world)), "round trip");
        const glm::vec3 viewport = camera->worldToViewportPoint(c.world);
        expectNear(camera->viewportToWorldPoint(viewport), c.world, 1e-3f * (1.0f + glm::length(c.world)),
                   "viewport round trip");
    }
}

TEST_F(CameraFixture, ScreenAxesMatchTheWorld) {
    const glm::vec3 centre = camera->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 80.0f, 1e-3f) << "z is the distance in front of the camera";
    EXPECT_GT(camera->worldToScreenPoint({10, 0, 0}).x, 640.0f) << "+x is right";
    EXPECT_GT(camera->worldToScreenPoint({0, 10, 0}).y, 360.0f) << "+y is up (bottom-left origin)";

    // A 40 degree vertical field at 80 units shows y -29.1..29.1 on the play plane.
    const float halfHeight = 80.0f * std::tan(glm::radians(20.0f));
    // Viewport coordinates run from 0 to 1, so a point on the upper edge of the view has y = 1.
    // The right edge is 16/9 times as far out, at about 51.8 units.
    EXPECT_NEAR(camera->worldToViewportPoint({0, halfHeight, 0}).y, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->worldToViewportPoint({halfHeight * 16.0f / 9.0f, 0, 0}).x, 1.0f, 1e-4f);
}

TEST_F(CameraFixture, RayThroughTheCentrePointsAlongForward) {
    for (glm::vec3 euler : {glm::vec3(0), glm::vec3(20, -35, 0), glm::vec3(-10, 90, 15)}) {
        camera->transform().setEulerAngles(euler);
        // The middle of a 1280x720 screen. A ray through it has to match forward at any rotation,
        // roll included.
        const eng::Ray ray = camera->screenPointToRay({640.0f, 360.0f});
        expectNear(ray.origin, camera->transform().position(), 1e-4f, "origin");
        expectNear(ray.direction, camera->transform().forward(), 1e-4f, "direction");
    }
    // The loop leaves the camera turned; unrotated, right and up on the screen are +x and +y in
    // the world.
    camera->transform().setEulerAngles({0, 0, 0});
    const eng::Ray corner = camera->screenPointToRay({1280.0f, 720.0f});  // top right
    EXPECT_GT(corner.direction.x, 0.0f);
    EXPECT_GT(corner.direction.y, 0.0f);
    EXPECT_NEAR(glm::length(corner.direction), 1.0f, 1e-5f);
}

TEST_F(CameraFixture, AspectFollowsTheScreen) {
    h.engine.screen().width = 720;
    h.engine.screen().height = 1280;
    EXPECT_NEAR(camera->aspect(), 720.0f / 1280.0f, 1e-6f);
    // The middle of the new width, 720 / 2, so the projection follows the resize without a new
    // camera.
    EXPECT_NEAR(camera->worldToScreenPoint({0, 0, 0}).x, 360.0f, 1e-3f);
    h.engine.screen().height = 0;
    EXPECT_GT(camera->aspect(), 0.0f) << "a minimised window must not divide by zero";
}

}  // namespace
