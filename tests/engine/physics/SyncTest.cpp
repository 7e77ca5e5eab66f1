#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "app/PoseDigest.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "scenes/Resources.h"
#include "scenes/ThrownObjects.h"
#include "support/ShippedGame.h"
#include "support/ShippedScene.h"

namespace {

eng::PhysicsWorld& physicsOf(eng::Engine& e) { return *e.module<eng::PhysicsWorld>(); }

// The sync takes shortcuts: a moved collider's pose without its world matrix where the numbers
// allow, poses written back through a parent's kept inverse, owners and parent chains looked at
// only when bodies or parents changed, pushes that sync only their body, and no boxes for bodies
// nothing can meet. A whole Arcade round, the built-in player cutting (recycled halves under their
// roots, the blade's hit boxes under the slicer, pushes and power-ups), must leave every Bullet
// pose and every box something reads exactly as the plain sync does, frame by frame.
TEST(PhysicsSync, AWholeRoundMatchesThePlainSyncBitForBit) {
    struct Run {
        std::vector<std::uint64_t> frames;  // Bullet's poses and read boxes after each frame
        std::int64_t cut = 0;
        std::uint64_t bodies = 0;
    };
    auto play = [](bool plainSync) {
        Run r;
        test::ShippedGame g(3, 3);  // one game at a time: the game keeps its state in globals
        g.autoplay(0.8f, 3);
        eng::PhysicsWorld& physics = physicsOf(g.engine());
        physics.setReferenceSync(plainSync);
        r.frames.reserve(60 * 80);
        while (g.engine().counter("gameOvers") == 0 && r.frames.size() < 60 * 200) {
            g.frame();
            r.frames.push_back(physics.bulletPoseDigest());
        }
        r.cut = g.engine().counter("cut");
        r.bodies = app::poseDigest(g.world());
        return r;
    };
    const Run quick = play(false), plain = play(true);
    ASSERT_LT(quick.frames.size(), 60u * 200u) << "the round ends";
    EXPECT_GT(quick.cut, 20);
    ASSERT_EQ(quick.frames.size(), plain.frames.size());
    for (std::size_t i = 0; i < quick.frames.size(); ++i)
        ASSERT_EQ(quick.frames[i], plain.frames[i]) << "first difference after frame " << i + 1;
    EXPECT_EQ(quick.cut, plain.cut);
    EXPECT_EQ(quick.bodies, plain.bodies);
}

// A fruit of the shipped Arcade scene, floating before the round starts, moved between steps in
// each way the game moves things; a ray, a small sphere and a short sweep asked at once must find
// it where it now is and nothing of it where it was, and the plain sync must agree hit for hit.
struct Probe {
    bool ray = false;
    glm::vec3 point{0.0f};
    bool sphere = false;
    bool sweep = false;
    bool home = false;        // a ray where it was still finds it
    std::uint64_t poses = 0;  // Bullet's poses and read boxes, bit for bit
    std::uint64_t later = 0;  // the same and the bodies' poses a few steps on
    bool operator==(const Probe&) const = default;
};

struct Moved {
    std::optional<glm::vec2> aim;  // where it must be found; nothing when it must be gone
    bool stillHome = false;        // it still covers where it was
};

struct MoveCase {
    const char* name;
    std::function<Moved(test::ShippedScene&, eng::SceneObject& fruit, eng::SceneObject& other)> move;
};

/// Hangs the fruit 4 units above a new parent at (-30, 0); returns the parent.
eng::SceneObject& carry(test::ShippedScene& s, eng::SceneObject& fruit) {
    eng::SceneObject& holder = s.world().create("Holder");
    holder.transform().setPosition({-30.0f, 0.0f, 0.0f});
    fruit.setParent(&holder, false);
    fruit.transform().setLocalPosition({0.0f, 4.0f, 0.0f});
    return holder;
}

TEST(PhysicsSync, QueriesBetweenStepsSeeEveryKindOfMoveAtOnce) {
    const MoveCase cases[] = {
        {"teleported",
         [](test::ShippedScene&, eng::SceneObject& f, eng::SceneObject&) {
             f.transform().setPosition({20.0f, 12.0f, 0.0f});
             return Moved{glm::vec2(20.0f, 12.0f)};
         }},
        {"moved through its rigid body, then pushed",
         [](test::ShippedScene&, eng::SceneObject& f, eng::SceneObject&) {
             f.get<eng::RigidBody>()->setPosition({-18.0f, 6.0f, 0.0f});
             f.get<eng::RigidBody>()->addForce({0.0f, 1.0f, 0.0f}, eng::ForceMode::VelocityChange);
             return Moved{glm::vec2(-18.0f, 6.0f)};
         }},
        {"teleported, then another body pushed",
         [](test::ShippedScene&, eng::SceneObject& f, eng::SceneObject& o) {
             f.transform().setPosition({9.0f, -7.0f, 0.0f});
             o.get<eng::RigidBody>()->addForce({1.0f, 0.0f, 0.0f}, eng::ForceMode::Impulse);
             o.get<eng::RigidBody>()->addTorque({0.0f, 0.0f, 2.0f}, eng::ForceMode::Impulse);
             return Moved{glm::vec2(9.0f, -7.0f)};
         }},
        {"carried by a parent that then moves and turns",
         [](test::ShippedScene& s, eng::SceneObject& f, eng::SceneObject&) {
             eng::SceneObject& holder = carry(s, f);
             holder.transform().setPosition({-24.0f, -10.0f, 0.0f});
             holder.transform().setRotation(eng::eulerDegrees({0.0f, 0.0f, 90.0f}));
             return Moved{glm::vec2(-28.0f, -10.0f)};  // (0, 4) turned a quarter about z
         }},
        {"under a tilted, scaled parent, off every axis",
         [](test::ShippedScene& s, eng::SceneObject& f, eng::SceneObject&) {
             eng::SceneObject& holder = s.world().create("Holder");
             holder.transform().setPosition({-7.3f, 5.9f, 0.6f});
             holder.transform().setRotation(eng::eulerDegrees({23.0f, 41.0f, 37.0f}));
             holder.transform().setLocalScale(glm::vec3(1.37f));
             f.setParent(&holder, false);
             f.transform().setLocalPosition({1.31f, 4.17f, 0.73f});
             const glm::vec3 at = f.transform().position();
             return Moved{glm::vec2(at)};
         }},
        {"under a parent that moves again once steps have written through it",
         [](test::ShippedScene& s, eng::SceneObject& f, eng::SceneObject&) {
             eng::SceneObject& holder = carry(s, f);
             s.idle(3);
             holder.transform().setPosition({-21.0f, -8.0f, 0.0f});
             holder.transform().setRotation(eng::eulerDegrees({0.0f, 0.0f, 30.0f}));
             return Moved{glm::vec2(f.transform().position())};
         }},
        {"scaled up",
         [](test::ShippedScene&, eng::SceneObject& f, eng::SceneObject&) {
             const float r = f.get<eng::SphereCollider>()->radius;
             f.transform().setLocalScale(glm::vec3(3.0f));
             return Moved{glm::vec2(2.0f * r, 0.0f), true};  // beyond the old radius
         }},
        {"switched off",
         [](test::ShippedScene&, eng::SceneObject& f, eng::SceneObject&) {
             f.setActive(false);
             return Moved{};
         }},
        {"switched off, moved and back on",
         [](test::ShippedScene&, eng::SceneObject& f, eng::SceneObject&) {
             f.setActive(false);
             f.transform().setPosition({14.0f, 14.0f, 0.0f});
             f.setActive(true);
             return Moved{glm::vec2(14.0f, 14.0f)};
         }},
        {"its body switched off, then on again above the collider already placed",
         [](test::ShippedScene& s, eng::SceneObject& f, eng::SceneObject&) {
             f.get<eng::RigidBody>()->setEnabled(false);
             (void)physicsOf(s.h.engine).raycast(eng::Ray{glm::vec3(0, 0, -50), {0, 0, 1}}, 100.0f);  // placed static
             f.get<eng::RigidBody>()->setEnabled(true);
             return Moved{glm::vec2(0.0f), true};
         }},
        {"destroyed, asked before the frame ends",  // a destroy takes effect at the end of the frame
         [](test::ShippedScene& s, eng::SceneObject& f, eng::SceneObject&) {
             s.world().destroy(f);
             return Moved{glm::vec2(0.0f), true};
         }},
        {"destroyed, the frame run out",
         [](test::ShippedScene& s, eng::SceneObject& f, eng::SceneObject&) {
             s.world().destroy(f);
             s.idle();
             return Moved{};
         }},
    };
    const glm::vec2 home(0.0f, 0.0f);
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Probe seen[2];
        for (int plainSync = 0; plainSync < 2; ++plainSync) {
            SCOPED_TRACE(plainSync ? "plain sync" : "quick sync");
            test::ShippedScene s(3);
            eng::PhysicsWorld& physics = physicsOf(s.h.engine);
            physics.setReferenceSync(plainSync == 1);
            const auto& kinds = scenes::art().fruits();
            ASSERT_GE(kinds.size(), 2u);
            const eng::Template* t = s.world().findTemplate(scenes::fruitTemplate(kinds[0].name));
            const eng::Template* u = s.world().findTemplate(scenes::fruitTemplate(kinds[1].name));
            ASSERT_TRUE(t && u);
            eng::SceneObject& fruit = s.world().instantiate(*t, glm::vec3(home, 0.0f), glm::quat(1, 0, 0, 0));
            eng::SceneObject& other = s.world().instantiate(*u, glm::vec3(30.0f, 20.0f, 0.0f), glm::quat(1, 0, 0, 0));
            for (eng::SceneObject* o : {&fruit, &other}) o->get<eng::RigidBody>()->useGravity = false;
            s.idle(2);  // both placed and stepped: what follows moves things Bullet already holds
            const std::uint32_t mask = 1u << scenes::layers::kSliceable;
            auto rayAt = [&](glm::vec2 p) {
                return physics.raycast(eng::Ray{glm::vec3(p, -50.0f), {0, 0, 1}}, 100.0f, mask);
            };
            auto isFruit = [&](const eng::Collider* col) { return &col->object() == &fruit; };  // no more than an address
            ASSERT_TRUE(rayAt(home));

            const Moved m = c.move(s, fruit, other);
            const glm::vec2 aim = m.aim.value_or(home);
            Probe& p = seen[plainSync];
            if (auto hit = rayAt(aim)) {
                p.ray = isFruit(hit->collider);
                p.point = hit->point;
            }
            for (eng::Collider* col : physics.overlapSphere(glm::vec3(aim, 0.0f), 0.25f, mask)) p.sphere |= isFruit(col);
            for (const eng::SweepHit& h : physics.sweepCapsuleZ(glm::vec3(aim.x - 0.5f, aim.y, 0.0f),
                                                                glm::vec3(aim.x + 0.5f, aim.y, 0.0f), 0.1f, 1.0f, mask))
                p.sweep |= isFruit(h.collider);
            if (auto hit = rayAt(home)) p.home = isFruit(hit->collider);
            p.poses = physics.bulletPoseDigest();
            s.idle(3);
            p.later = physics.bulletPoseDigest() ^ app::poseDigest(s.world());
            const bool found = m.aim.has_value();
            EXPECT_EQ(p.ray, found) << "a ray at (" << aim.x << ", " << aim.y << ")";
            EXPECT_EQ(p.sphere, found);
            EXPECT_EQ(p.sweep, found);
            EXPECT_EQ(p.home, m.stillHome) << "where it was";
        }
        EXPECT_EQ(seen[0], seen[1]) << "the quick sync and the plain one disagree";
    }
}

// The step leaves out what nothing reads: the predicted pose of a body without solid colliders,
// and the look-ahead pass for fast bodies, which none of ours asks for. Solid bodies thrown hard at
// a floor and at each other (their boxes reach to where they are heading), pieces with only a
// trigger of their own or no collider at all spinning through a trigger gate, a kinematic paddle,
// and a piece whose trigger turns solid halfway must come out of every step as from Bullet's own.
TEST(PhysicsSync, TheStepMatchesBulletsOwnStepBitForBit) {
    struct Seen {
        std::vector<std::uint64_t> poses;   // Bullet's poses and read boxes after each step
        std::vector<std::uint32_t> motion;  // every body's pose and velocities, as bits
        std::vector<std::string> events;
    };
    auto play = [](bool plainStep) {
        test::StandalonePhysics f;
        Seen s;
        f.physics.setPlainStep(plainStep);
        f.physics.setGravity({0, -30, 0});
        auto& floor = f.object("floor", {0, -10, 0});
        f.box(floor, {60, 2, 60});
        auto& gate = f.object("gate", {6, 0, 0});
        f.box(gate, {1, 30, 20}, true);
        std::vector<eng::RigidBody*> bodies;
        for (int i = 0; i < 12; ++i) {
            const float fi = static_cast<float>(i);
            auto& o = f.object("solid" + std::to_string(i), {static_cast<float>(i % 4) * 2.0f - 3.0f, fi * 1.5f, 0});
            o.transform().setRotation(eng::eulerDegrees({fi * 23.0f, fi * 11.0f, fi * 7.0f}));
            auto& b = f.body(o, false, true);
            if (i % 2 == 0)
                f.sphere(o, 0.5f);
            else
                f.box(o, {0.8f, 0.6f, 1.0f});
            b.setVelocity({static_cast<float>(i % 3) * 20.0f - 20.0f, -40.0f - 5.0f * fi, 0});
            b.addTorque({0.5f * fi, 0, 1}, eng::ForceMode::Impulse);
            bodies.push_back(&b);
        }
        eng::Collider* turning = nullptr;
        for (int i = 0; i < 6; ++i) {
            const float fi = static_cast<float>(i);
            auto& o = f.object("piece" + std::to_string(i), {-8.0f + fi, 4.0f + fi, 0});
            auto& b = f.body(o, false, i % 2 == 0);
            if (i < 4) {
                eng::Collider& c = f.sphere(o, 0.4f, true);
                if (i == 0) turning = &c;
            }
            b.setVelocity({25.0f, 3.0f * fi, 0});
            b.setAngularVelocity({0, 1, 5.0f + fi});
            bodies.push_back(&b);
        }
        auto& paddle = f.object("paddle", {0, -5, 0});
        f.box(paddle, {4, 0.5f, 4});
        eng::RigidBody& pushing = f.body(paddle, true);
        bodies.push_back(&pushing);
        for (int n = 0; n < 90; ++n) {
            if (n == 40) turning->isTrigger = false;  // its box is read from here on
            pushing.movePosition({6.0f * std::sin(0.2f * static_cast<float>(n)), -5.0f, 0});
            f.step();
            s.poses.push_back(f.physics.bulletPoseDigest());
            for (eng::RigidBody* b : bodies) {
                const glm::vec3 p = b->transform().position(), v = b->velocity(), w = b->angularVelocity();
                const glm::quat q = b->transform().rotation();
                test::appendBits(s.motion, {p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z});
            }
        }
        s.events = f.events;
        return s;
    };
    const Seen quick = play(false), plain = play(true);
    ASSERT_EQ(quick.poses.size(), plain.poses.size());
    for (std::size_t i = 0; i < quick.poses.size(); ++i)
        ASSERT_EQ(quick.poses[i], plain.poses[i]) << "first difference after step " << i + 1;
    EXPECT_TRUE(quick.motion == plain.motion);
    EXPECT_EQ(quick.events, plain.events);
    EXPECT_FALSE(quick.events.empty()) << "the pieces pass through the gate";
}

}  // namespace
