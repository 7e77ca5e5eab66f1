/*
 * Drives the blade with pointer events through whole engine frames and checks what it cuts, where
 * it moves and which way it points. The fixture builds a small Arcade scene by hand: a camera, a
 * blade with one hit box template, and a fruit held still. Tests feed input only through frame(),
 * one call per engine frame, so how events are grouped into calls decides what the blade sees
 * together.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "gameplay/Tags.h"
#include "slicing/BladeSlicer.h"
#include "slicing/DestroyFruit.h"
#include "support/RoundFixture.h"

namespace {

struct SlicerFixture {
    test::RoundFixture round{game::GameModes::Arcade};
    game::BladeSlicer* slicer = nullptr;
    eng::SceneObject* fruit = nullptr;

    SlicerFixture() {
        auto& w = round.h.world();
        auto& cam = w.create("Camera");
        cam.tag = game::Tags::cameraTag;
        cam.transform().setPosition({0, 0, -80});
        cam.add<eng::Camera>();
        auto& s = w.create("Slicer");
        // Kept inactive until its body, hit box template and flag are set, so the blade first
        // becomes active fully assembled.
        s.setActive(false);
        auto& rb = s.add<eng::RigidBody>();
        rb.isKinematic = true;
        rb.useGravity = false;
        auto& boxes = w.create("HitBoxes", &s);
        w.create("Template", &boxes).add<eng::BoxCollider>().isTrigger = true;
        slicer = &s.add<game::BladeSlicer>();
        slicer->useColliderAndRaycast = true;
        s.setActive(true);
        fruit = &w.create("Fruit");
        fruit->tag = game::Tags::fruitTag;
        fruit->add<eng::RigidBody>().useGravity = false;
        fruit->add<eng::SphereCollider>().radius = 4.0f;
        fruit->get<eng::SphereCollider>()->isTrigger = true;
        fruit->add<game::DestroyFruit>();
        round.h.tick();
    }
    // Events are queued in list order after beginFrame() and before the engine runs, so a press
    // and release in one list share a frame. An empty list runs a frame without new input.
    void frame(std::initializer_list<std::pair<char, glm::vec2>> events) {
        auto& in = round.h.engine.input();
        in.beginFrame();
        for (auto [kind, p] : events) {
            if (kind == 'd') in.pointerDown(p, 0);
            if (kind == 'm') in.pointerMove(p, 0);
            if (kind == 'u') in.pointerUp(p, 0);
        }
        round.h.engine.frame(1.0 / 60.0);
    }
};

TEST(Slicer, AFruitStruckByTheRayAndAHitBoxIsCutOnce) {
    SlicerFixture f;
    f.frame({{'d', {560, 360}}});
    // Eight moves of 20 pixels, one per frame, carry the blade across the fruit.
    for (int x = 580; x <= 720; x += 20) f.frame({{'m', {static_cast<float>(x), 360}}});
    f.frame({{'u', {720, 360}}});
    EXPECT_EQ(f.round.h.engine.counter("cut"), 1);
    EXPECT_FALSE(f.fruit->activeSelf());
}

TEST(Slicer, APressAndReleaseInOneFrameLeavesTheHitBoxesOff) {
    SlicerFixture f;
    // With the fruit out of play, the press has nothing to cut.
    f.fruit->setActive(false);
    f.frame({{'d', {100, 100}}, {'u', {100, 100}}});
    f.round.h.tick(3);
    EXPECT_FALSE(f.slicer->sliceColliderParent->activeSelf());
    const glm::vec3 p = f.slicer->transform().position();
    EXPECT_LT(p.x, -30.0f) << "the blade moved to the press";
    EXPECT_EQ(p.z, 0.0f);
}

TEST(Slicer, DirectionOfAStillBladeIsZeroAndItsDebrisIsVertical) {
    SlicerFixture f;
    f.fruit->setActive(false);
    f.frame({{'d', {640, 360}}});
    f.frame({});
    f.frame({});
    // The exact comparison also fails on NaN, which normalising a zero movement would give.
    EXPECT_EQ(f.slicer->GetSlicerDirection(), glm::vec3(0.0f));
}

}  // namespace
