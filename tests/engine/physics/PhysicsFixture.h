#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "support/Harness.h"

namespace test {

/// Records every trigger-enter its object receives as "object<other".
struct TriggerLog : eng::Component {
    explicit TriggerLog(std::vector<std::string>& l) : lines(l) {}
    void onTriggerEnter(eng::Collider& other) override { lines.push_back(object().name + "<" + other.object().name); }
    std::vector<std::string>& lines;
};

/// A harness with the physics module and helpers to build bodies and colliders.
struct PhysicsFixture : ::testing::Test {
    std::vector<std::string> events;  // outlives the harness
    Harness h;
    eng::PhysicsWorld& physics = h.engine.addModule(std::make_unique<eng::PhysicsWorld>());

    /// An object at a world position, logging its trigger-enters.
    eng::SceneObject& object(const std::string& name, glm::vec3 at, eng::SceneObject* parent = nullptr) {
        auto& o = h.world().create(name, parent);
        o.transform().setPosition(at);
        o.add<TriggerLog>(events);
        return o;
    }
    eng::SphereCollider& sphere(eng::SceneObject& o, float radius, bool trigger = false) {
        auto& c = o.add<eng::SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    eng::BoxCollider& box(eng::SceneObject& o, glm::vec3 size, bool trigger = false) {
        auto& c = o.add<eng::BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    eng::RigidBody& body(eng::SceneObject& o, bool kinematic = false, bool gravity = false) {
        auto& b = o.add<eng::RigidBody>();
        b.isKinematic = kinematic;
        b.useGravity = gravity;
        return b;
    }
    /// Exactly n physics steps of 0.02 s, one per frame.
    void step(int n = 1) { h.tick(n, 0.02); }
    /// The object hit by a ray from `from` along `dir`, or "" when nothing is.
    std::string hitName(glm::vec3 from, glm::vec3 dir, float maxDistance = 100.0f,
                        std::uint32_t mask = eng::PhysicsWorld::kAllLayers, bool triggers = true) {
        auto hit = physics.raycast(eng::Ray{from, dir}, maxDistance, mask, triggers);
        return hit ? hit->collider->object().name : std::string();
    }
};

/// The fixture built by hand inside a test, for a test that needs more than one at a time.
struct StandalonePhysics : PhysicsFixture {
    void TestBody() override {}
};

/// Appends each value's bits, for comparisons that must hold bit for bit.
inline void appendBits(std::vector<std::uint32_t>& out, std::initializer_list<float> values) {
    for (float v : values) {
        std::uint32_t u = 0;
        std::memcpy(&u, &v, sizeof u);
        out.push_back(u);
    }
}

}  // namespace test
