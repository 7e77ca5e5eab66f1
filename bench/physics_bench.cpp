// One physics step of a busy round: 60 thrown fruit falling through a missed-fruit zone that
// throws them up again, and a kinematic slicer sweeping with trigger hit boxes.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace {

/// Throws every fruit that reaches it up again from below the view, as the pools do.
struct Rethrow : eng::Component {
    void onTriggerEnter(eng::Collider& other) override {
        eng::RigidBody* body = other.attachedRigidbody();
        if (!body) return;
        eng::Random& r = engine().random();
        body->setPosition({r.range(-25.0f, 25.0f), -30.0f, 0.0f});
        body->setVelocity({r.range(-10.0f, 10.0f), r.range(45.0f, 60.0f), 0.0f});
        body->addTorque({r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f), r.range(-1.0f, 1.0f)}, eng::ForceMode::Impulse);
    }
};

void BM_PhysicsStep60ThrownBodies(benchmark::State& state) {
    eng::Engine engine;
    auto& physics = engine.addModule(std::make_unique<eng::PhysicsWorld>());
    physics.setGravity({0.0f, -50.0f, 0.0f});
    eng::World& world = engine.world();

    auto& zone = world.create("zone");
    zone.transform().setPosition({0.0f, -40.0f, 0.0f});
    auto& zoneBox = zone.add<eng::BoxCollider>();
    zoneBox.size = {200.0f, 4.0f, 20.0f};
    zoneBox.isTrigger = true;
    zone.add<Rethrow>();

    auto& slicer = world.create("slicer");
    slicer.add<eng::RigidBody>().isKinematic = true;
    auto& hitBoxes = world.create("hitBoxes", &slicer);
    for (int i = 0; i < 8; ++i) {
        auto& hb = world.create("hitBox", &hitBoxes);
        hb.transform().setLocalScale({5.0f, 5.0f, 5.0f});
        hb.transform().setPosition({static_cast<float>(i) * 3.0f - 12.0f, 0.0f, 0.0f});
        hb.layer = 8;
        auto& c = hb.add<eng::BoxCollider>();
        c.size = {0.3f, 0.3f, 40.0f};
        c.isTrigger = true;
    }

    eng::Random& r = engine.random();
    for (int i = 0; i < 60; ++i) {
        auto& fruit = world.create("fruit");
        fruit.transform().setPosition({r.range(-25.0f, 25.0f), r.range(-30.0f, 20.0f), 0.0f});
        auto& body = fruit.add<eng::RigidBody>();
        auto& c = fruit.add<eng::CapsuleCollider>();
        c.radius = 2.0f;
        c.height = 5.0f;
        body.setVelocity({r.range(-10.0f, 10.0f), r.range(0.0f, 40.0f), 0.0f});
    }

    float x = 0.0f;
    for (auto _ : state) {
        x = x > 25.0f ? -25.0f : x + 1.0f;  // the slicer sweeps across the field
        slicer.transform().setPosition({x, 0.0f, 0.0f});
        physics.physicsStep(eng::Time::kFixedDeltaTime);
    }
}
BENCHMARK(BM_PhysicsStep60ThrownBodies)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
