#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace {

using ::testing::UnorderedElementsAre;

struct Lifetime : test::PhysicsFixture {};

/// Destroys its contact partner's object, as a cut fruit's debris does to itself.
struct Destroyer : eng::Component {
    void onTriggerEnter(eng::Collider& other) override { world().destroy(other.object()); }
};

TEST_F(Lifetime, DestroyingObjectsInContactLeavesNothingBehind) {
    auto& zone = object("zone", {0, 0, 0});
    box(zone, {4, 4, 4}, true);
    zone.add<Destroyer>();
    auto& fruit = object("fruit", {0, 0, 0});
    body(fruit);
    sphere(object("half", {0, 0, 0.5f}, &fruit), 0.5f);
    auto& ball = object("ball", {0, 0, 0});
    body(ball, true);
    sphere(ball, 1.0f);
    step();
    // An object marked for destruction hears nothing more; its body's object still does.
    EXPECT_THAT(events, UnorderedElementsAre("zone<half", "fruit<zone", "zone<ball"));
    EXPECT_EQ(physics.collisionObjectCount(), 2) << "the zone and the fruit's body, now without parts";
    step(3);
    EXPECT_EQ(hitName({0, 0, -10}, {0, 0, 1}), "zone");

    // A part destroyed under a living body: the body's compound loses it at once.
    events.clear();
    zone.setActive(false);
    auto& thrown = object("thrown", {10, 0, 0});
    body(thrown);
    auto& partA = object("partA", {10, 0, 0}, &thrown);
    sphere(partA, 1.0f);
    sphere(object("partB", {13, 0, 0}, &thrown), 1.0f);
    EXPECT_EQ(hitName({10, 0, -10}, {0, 0, 1}), "partA");
    h.world().destroy(partA);
    step();
    EXPECT_EQ(hitName({10, 0, -10}, {0, 0, 1}), "");
    EXPECT_EQ(hitName({13, 0, -10}, {0, 0, 1}), "partB");

    // Removing the body leaves its colliders static where they are.
    thrown.get<eng::RigidBody>()->setVelocity({0, 5, 0});
    thrown.removeComponent(*thrown.get<eng::RigidBody>());
    step(5);
    EXPECT_EQ(hitName({13, 0, -10}, {0, 0, 1}), "partB");
    EXPECT_EQ(physics.collisionObjectCount(), 2) << "the fruit's body and partB";
}

TEST_F(Lifetime, ASceneLoadClearsTheWorldButKeepsPersistentBodies) {
    physics.setGravity({0, -50, 0});
    h.world().registerScene(0, "first", [&](eng::World&) {
        box(object("zone", {0, -20, 0}), {100, 2, 100}, true);
        auto& fruit = object("fruit", {0, 0, 0});
        body(fruit, false, true);
        sphere(fruit, 1.0f);
    });
    h.world().registerScene(1, "second", [&](eng::World&) { box(object("floor", {0, -5, 0}), {100, 2, 100}); });
    h.world().loadSceneNow(0);
    auto& keeper = object("keeper", {20, 0, 0});
    body(keeper, false, true);
    box(object("keeperPart", {20, 0, 0}, &keeper), {1, 1, 1}, true);
    h.world().dontDestroyOnLoad(keeper);
    step(5);
    EXPECT_EQ(physics.collisionObjectCount(), 4);

    h.world().loadScene(1);
    step();  // the load happens at the end of this frame
    events.clear();
    EXPECT_EQ(physics.gravity(), glm::vec3(0, -50, 0));
    EXPECT_EQ(physics.collisionObjectCount(), 3) << "floor, keeper and its trigger part";
    const float y = keeper.transform().position().y;
    step(20);
    EXPECT_LT(keeper.transform().position().y, y) << "the kept body still falls";
    EXPECT_THAT(events, UnorderedElementsAre("keeperPart<floor", "keeper<floor", "floor<keeperPart"));
    EXPECT_EQ(hitName({20, 10, 0}, {0, -1, 0}, 100.0f, eng::PhysicsWorld::kAllLayers, false), "floor");
}

}  // namespace
