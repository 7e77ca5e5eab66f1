/*
 * Steps rigid bodies by a fixed 0.02 s and compares their velocities and poses with values worked
 * out by hand. The tests separate what acts at once, such as impulses, from what waits for the
 * step, such as continuous forces and kinematic moves. They also cover what a body keeps while
 * inactive. The last part drops a heap of mixed shapes and compares the poses bit by bit between
 * runs, where any difference in order or leftover state would show.
 */
#include <gmock/gmock.h>

#include "PhysicsFixture.h"

namespace {

struct Body : test::PhysicsFixture {};

TEST_F(Body, FreeFallFollowsGravityTimesTime) {
    physics.setGravity({0, -50, 0});
    auto& o = object("ball", {0, 0, 0});
    auto& b = body(o, false, true);
    sphere(o, 1.0f);
    auto& pinned = object("pinned", {10, 0, 0});
    // Gravity is on for this body too, so its exact zero height below comes from the constraint
    // alone.
    body(pinned, false, true).constraints = eng::RigidBody::kFreezePositionY;
    sphere(pinned, 1.0f);
    // 50 steps make 1 s, so the speed reaches 50 downwards and the fall is 50 * 0.0004 * 1275 =
    // 25.5 units.
    step(50);
    EXPECT_EQ(pinned.transform().position().y, 0.0f);
    EXPECT_NEAR(b.velocity().y, -50.0f * 1.0f, 1e-3f);
    EXPECT_NEAR(b.velocity().x, 0.0f, 1e-6f);
    // Semi-implicit Euler: y = -g dt^2 n (n + 1) / 2.
    EXPECT_NEAR(o.transform().position().y, -50.0f * 0.02f * 0.02f * 50 * 51 / 2, 1e-2f);
}

TEST_F(Body, ForceModesScaleByMassAndTimeAsNamed) {
    struct Case {
        eng::ForceMode mode;
        float afterStep;  // velocity.x after one step of 0.02 s, for (4, 0, 0) on 2 kg
    };
    // With (4, 0, 0) on mass 2: Force gives 4 / 2 * 0.02, Acceleration ignores the mass and gives
    // 4 * 0.02, Impulse ignores the time and gives 4 / 2, and VelocityChange ignores both.
    const Case cases[] = {{eng::ForceMode::Force, 0.04f},
                          {eng::ForceMode::Acceleration, 0.08f},
                          {eng::ForceMode::Impulse, 2.0f},
                          {eng::ForceMode::VelocityChange, 4.0f}};
    for (const Case& c : cases) {
        auto& o = object("ball", {0, 0, 0});
        auto& b = body(o);
        b.mass = 2.0f;
        sphere(o, 1.0f);
        b.addForce({4, 0, 0}, c.mode);
        step();
        EXPECT_NEAR(b.velocity().x, c.afterStep, 1e-5f) << static_cast<int>(c.mode);
        // The next ball starts at the same point, so this one has to be gone first or the two
        // would collide.
        h.world().destroy(o);
        step();
    }
}

// A continuous force waits for the step (no world sync for each push): it meets the body as the
// step finds it, and a body switched off or made kinematic before then never gets it.
TEST_F(Body, AContinuousForceActsOnTheBodyAsTheStepFindsIt) {
    auto& o = object("ball", {0, 0, 0});
    auto& b = body(o);
    sphere(o, 1.0f);
    b.addForce({4, 0, 0});
    b.addTorque({0, 0, 2});
    b.mass = 4.0f;  // after the push, before the step
    EXPECT_EQ(b.velocity(), glm::vec3(0.0f)) << "nothing until the step";
    step();
    // The mass at the step counts, not the one at the push: 4 / 4 * 0.02 = 0.02. With the original
    // mass it would be larger.
    EXPECT_NEAR(b.velocity().x, 4.0f / 4.0f * 0.02f, 1e-6f);
    EXPECT_GT(b.angularVelocity().z, 0.0f);
    step();
    EXPECT_NEAR(b.velocity().x, 0.02f, 1e-6f) << "a force acts for one step only";

    auto& off = object("switched off", {10, 0, 0});
    auto& bo = body(off);
    sphere(off, 1.0f);
    step();
    bo.addForce({0, 100, 0});
    // The object is active again when the step comes, so a zero velocity shows that switching off
    // discarded the waiting force.
    off.setActive(false);
    off.setActive(true);
    auto& still = object("made kinematic", {20, 0, 0});
    auto& bk = body(still);
    sphere(still, 1.0f);
    step();
    bk.addForce({0, 100, 0});
    bk.isKinematic = true;
    step();
    EXPECT_EQ(bo.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(bk.velocity(), glm::vec3(0.0f));
}

TEST_F(Body, TorqueImpulseSpinsAboutItsAxisLessForAHeavierBody) {
    glm::vec3 spin[2];
    for (int i = 0; i < 2; ++i) {
        auto& o = object("ball", {0, 0, 0});
        auto& b = body(o);
        b.mass = i == 0 ? 1.0f : 2.0f;
        // Removes damping, so that the two spins differ by the mass alone.
        b.angularDrag = 0.0f;
        sphere(o, 1.0f);
        b.addTorque({0, 0, 0.5f}, eng::ForceMode::Impulse);
        // Read without a step, because an impulse changes the spin at once.
        spin[i] = b.angularVelocity();
        h.world().destroy(o);
        step();
    }
    EXPECT_GT(spin[0].z, 0.0f);
    EXPECT_FLOAT_EQ(spin[0].x, 0.0f);
    // For the same sphere the moment of inertia grows in proportion to the mass, so twice the mass
    // gives half the spin.
    EXPECT_NEAR(spin[1].z, spin[0].z / 2.0f, 1e-6f);
}

TEST_F(Body, KinematicMovesAtTheStepAndIgnoresForces) {
    auto& o = object("slicer", {0, 0, 0});
    auto& b = body(o, true, true);
    sphere(o, 1.0f);
    // Gravity is also enabled on this body; the zero vertical velocity at the end shows that
    // neither it nor this impulse took effect.
    b.addForce({0, 100, 0}, eng::ForceMode::Impulse);
    b.movePosition({1, 0, 0});
    EXPECT_EQ(o.transform().position(), glm::vec3(0, 0, 0)) << "moves with the step";
    step();
    EXPECT_EQ(o.transform().position(), glm::vec3(1, 0, 0));
    EXPECT_NEAR(b.velocity().x, 50.0f, 1e-3f) << "the move over 0.02 s";
    EXPECT_NEAR(b.velocity().y, 0.0f, 1e-6f);
}

TEST_F(Body, VelocitySetWhileInactiveIsKeptForTheNextActivation) {
    auto& o = object("fruit", {0, 0, 0});
    auto& b = body(o);
    sphere(o, 1.0f);
    b.setVelocity({0, 10, 0});
    step();
    o.setActive(false);
    EXPECT_NEAR(b.velocity().y, 10.0f, 1e-5f);
    // Both setters are used while the object is inactive, and the values have to replace the
    // retained speed of 10 when it is activated again.
    b.setVelocity({0, 0, 0});
    b.setPosition({5, 5, 5});
    o.setActive(true);
    step();
    EXPECT_EQ(b.velocity(), glm::vec3(0));
    EXPECT_EQ(o.transform().position(), glm::vec3(5, 5, 5));
}

/// Drops a heap of mixed bodies on a floor for 120 steps; returns every position's bits.
std::vector<std::uint32_t> heapRun(test::PhysicsFixture& f) {
    f.physics.setGravity({0, -50, 0});
    auto& floor = f.h.world().create("floor");
    floor.transform().setPosition({0, -10, 0});
    f.box(floor, {60, 2, 60});
    std::vector<eng::SceneObject*> pieces;
    for (int i = 0; i < 24; ++i) {
        auto& o = f.h.world().create("piece");
        o.transform().setPosition(
            {static_cast<float>(i % 5) * 1.1f - 2.0f, static_cast<float>(i) * 1.3f, static_cast<float>(i % 3) * 0.7f});
        o.transform().setRotation(eng::eulerDegrees({static_cast<float>(i) * 17.0f, static_cast<float>(i) * 31.0f, 0}));
        auto& b = f.body(o, false, true);
        // The index picks sphere, box or capsule in turn, which gives eight pieces of each and
        // contacts between unlike shapes.
        if (i % 3 == 0) f.sphere(o, 0.6f);
        if (i % 3 == 1) f.box(o, {1, 0.8f, 1.2f});
        if (i % 3 == 2) o.add<eng::CapsuleCollider>();
        b.addTorque({0.3f * static_cast<float>(i), 0, 1}, eng::ForceMode::Impulse);
        pieces.push_back(&o);
    }
    f.step(120);
    std::vector<std::uint32_t> bits;
    for (auto* o : pieces) {
        const glm::vec3 p = o->transform().position();
        const glm::quat q = o->transform().rotation();
        // Seven floats a piece, position and rotation; comparing bits leaves no tolerance for
        // small drift.
        test::appendBits(bits, {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return bits;
}

TEST(PhysicsDeterminism, TheSameSetupGivesBitIdenticalPosesAgainAndAfterASceneLoad) {
    std::vector<std::uint32_t> first, reloaded, fresh;
    {
        test::StandalonePhysics r;
        r.h.world().registerScene(0, "heap", [&](eng::World&) {});
        r.h.world().loadSceneNow(0);
        first = heapRun(r);
        // Loading the empty scene again clears the first heap and its floor, so the second run
        // starts from the same contents in a physics world that has already been used.
        r.h.world().loadSceneNow(0);
        reloaded = heapRun(r);
    }
    {
        // The first fixture is gone by the end of its scope, so this run has a harness and physics
        // world of its own.
        test::StandalonePhysics r;
        fresh = heapRun(r);
    }
    // Guards against two empty results comparing as equal: 24 pieces of 7 values are 168 entries.
    ASSERT_EQ(first.size(), 24u * 7u);
    EXPECT_TRUE(first == reloaded) << "a scene load starts the physics afresh";
    EXPECT_TRUE(first == fresh);
}

}  // namespace
