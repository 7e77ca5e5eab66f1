/*
 * Runs particle systems frame by frame in an engine world and checks their counts, their positions
 * and the mesh they build. A fixture test usually configures a system through make(), ticks so
 * that its burst fires, then reads particleCount(), particles() or drawMesh(). burst() gives a
 * known population whose lifetimes outlast the test unless the test shortens them. The determinism
 * test seeds a new harness for each run instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "support/Harness.h"

namespace {

using eng::ParticleSystem;
using Configure = std::function<void(ParticleSystem&)>;

/// A one-shot burst of `count` long-lived particles, no continuous emission.
void burst(ParticleSystem& ps, int count) {
    // Both structs are replaced whole, so fields not named here go back to their defaults. Call
    // this first in a setup and change single fields afterwards, or those changes are lost.
    ps.main = {.duration = 1.0f, .looping = false, .startLifetime = 10.0f, .startSpeed = {5.0f, 10.0f}};
    ps.emission = {.rateOverTime = 0.0f, .bursts = {{.time = 0.0f, .count = count}}};
}

/// A main camera at the usual spot, and particle systems configured before they first play.
struct ParticleTest : ::testing::Test {
    test::Harness h;

    ParticleTest() {
        auto& cam = h.world().create("camera");
        cam.tag = "MainCamera";
        cam.transform().setPosition({0.0f, 0.0f, -80.0f});
        cam.add<eng::Camera>();
    }
    ParticleSystem& make(const Configure& setup, glm::vec3 at = glm::vec3(0.0f)) {
        auto& o = h.world().create("effect");
        // While the object is inactive, adding the component does not start it. setActive(true)
        // then plays it with the finished setup; on an active object it would start before setup
        // had run.
        o.setActive(false);
        o.transform().setPosition(at);
        auto& ps = o.add<ParticleSystem>();
        setup(ps);
        o.setActive(true);
        return ps;
    }
};

TEST_F(ParticleTest, BurstsEmitTheirCountUpToMaxParticles) {
    struct Case {
        int burst, max, expected;
    };
    // The first case has room to spare: 30 particles, then 130 after emit(100). The second is cut
    // to 20 by the limit and stays at 20, since emit() obeys maxParticles too.
    for (const Case c : {Case{30, 1000, 30}, Case{50, 20, 20}}) {
        auto& ps = make([&](ParticleSystem& p) {
            burst(p, c.burst);
            p.main.maxParticles = c.max;
        });
        EXPECT_EQ(ps.particleCount(), 0) << "bursts fire in the first update";
        h.tick();
        EXPECT_EQ(ps.particleCount(), c.expected);
        ps.emit(100);
        EXPECT_EQ(ps.particleCount(), std::min(c.max, c.expected + 100));
    }
    // A looping cycle fires its bursts again each cycle.
    auto& looping = make([](ParticleSystem& p) {
        burst(p, 5);
        p.main.duration = 0.5f;
        p.main.looping = true;
    });
    h.tick(45);  // 0.75 s: the bursts at 0 and 0.5 s
    // Two bursts of 5, with the third not due until 1.0 s. The 10 s lifetime keeps the first burst
    // alive to be counted.
    EXPECT_EQ(looping.particleCount(), 10);
}

TEST_F(ParticleTest, ParticlesDieAtTheEndOfTheirLifetimeAndTheSystemFinishes) {
    auto& ps = make([](ParticleSystem& p) {
        burst(p, 10);
        p.main.duration = 0.1f;
        p.main.startLifetime = 0.5f;
    });
    h.tick(1);          // born
    h.tick(3, 0.1666);  // 0.4998 s old

    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_TRUE(ps.isPlaying()) << "the cycle ended but particles still live";
    // This brings the age to 0.5008 s, just past the 0.5 s lifetime. The 0.1 s cycle ended long
    // before, so it is the death of the last particle that ends isPlaying().
    h.tick(1, 0.001);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.drawMesh(), nullptr);
}

TEST_F(ParticleTest, ColourAndSizeFollowTheLifetimeCurves) {
    const eng::Color red(1, 0, 0, 1), blue(0, 0, 1, 0);
    auto& ps = make([&](ParticleSystem& p) {
        burst(p, 1);
        p.main.startLifetime = 1.0f;
        p.main.startSpeed = 0.0f;
        p.main.startSize = 2.0f;
        p.main.startColor = eng::Color(1, 1, 1, 0.5f);
        p.colorOverLifetime = eng::Gradient::between(red, blue);
        p.sizeOverLifetime = eng::Curve::linear(1.5f, 0.0f);
    });
    // A failed ASSERT leaves only this lambda, which must return void for it to compile, so the
    // results come back through the references. The size is the length of the edge between the
    // first two vertices.
    auto quad = [&](eng::Color& c, float& size) {
        const eng::Mesh* m = ps.drawMesh();
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->vertices.size(), 4u);
        ASSERT_EQ(m->indices.size(), 6u);
        c = m->vertices[0].color;
        size = glm::distance(m->vertices[0].position, m->vertices[1].position);
    };
    eng::Color c;
    float size = 0.0f;
    h.tick();  // born this frame: age 0
    quad(c, size);
    EXPECT_EQ(c, eng::Color(1, 0, 0, 0.5f)) << "start colour times the gradient's start";
    EXPECT_NEAR(size, 3.0f, 1e-5f);
    h.tick(3, 0.33);  // 0.99 of its life (a frame counts at most 0.333 s)
    quad(c, size);
    // At 0.99 of its life the blue is 0.99 and the alpha is 0.5 * (1 - 0.99) = 0.005. The size is
    // 2 * 1.5 * (1 - 0.99) = 0.03, down from 2 * 1.5 = 3 at birth.
    EXPECT_NEAR(c.b, 0.99f, 1e-4f);
    EXPECT_NEAR(c.a, 0.005f, 1e-4f);
    EXPECT_NEAR(size, 0.03f, 1e-4f);
}

TEST_F(ParticleTest, StretchedQuadsTrailBehindTheirParticle) {
    auto& ps = make([](ParticleSystem& p) {
        burst(p, 1);
        p.main.startSpeed = 10.0f;
        p.shape = {.type = eng::EmitShape::Cone, .radius = 0.0f, .angle = 0.0f};  // straight up
        p.render = {.mode = eng::ParticleRenderMode::Stretched, .lengthScale = 1.0f, .velocityScale = 0.5f};
    });
    h.tick(2);
    const glm::vec3 at = ps.particles()[0].position;
    glm::vec3 lo, hi;
    ps.drawMesh()->bounds(lo, hi);
    EXPECT_NEAR(hi.y, at.y + 0.5f, 1e-4f) << "half a size ahead of the particle";
    // The length is the size of 1 times lengthScale plus the speed of 10 times velocityScale, 6 in
    // all. With 0.5 of it ahead of the particle, the tail reaches 5.5 behind; the width stays at
    // the plain size.
    EXPECT_NEAR(hi.y - lo.y, 1.0f + 10.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(hi.x - lo.x, 1.0f, 1e-4f);
}

TEST_F(ParticleTest, QuadsAreCounterClockwiseOnScreen) {
    // Dereferenced unchecked, so this relies on the camera the fixture's constructor creates.
    const eng::Camera& cam = *eng::Camera::main();
    for (auto mode : {eng::ParticleRenderMode::Billboard, eng::ParticleRenderMode::Stretched}) {
        auto& ps = make(
            [&](ParticleSystem& p) {
                burst(p, 20);
                p.main.startRotation = {0.0f, 360.0f};
                p.shape.type = eng::EmitShape::Sphere;
                p.render.mode = mode;
            },
            {15.0f, -5.0f, 10.0f});
        h.tick(2);
        const eng::Mesh& m = *ps.drawMesh();
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = cam.worldToScreenPoint(m.vertices[m.indices[i]].position);
            const glm::vec3 b = cam.worldToScreenPoint(m.vertices[m.indices[i + 1]].position);
            const glm::vec3 c = cam.worldToScreenPoint(m.vertices[m.indices[i + 2]].position);
            // The cross product of two edges is twice the signed area of the triangle, positive
            // when a, b, c turn counter-clockwise with y upwards. A triangle of no area fails as
            // well. Random rotations and a place off the camera's axis keep the check from passing
            // for one convenient orientation only.
            EXPECT_GT((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST_F(ParticleTest, WorldParticlesStayBehindAMovingEmitterLocalOnesFollow) {
    for (auto space : {eng::SimulationSpace::World, eng::SimulationSpace::Local}) {
        auto& ps = make([&](ParticleSystem& p) {
            burst(p, 3);
            p.main.startSpeed = 0.0f;
            p.main.simulationSpace = space;
            // With no radius and no speed, all three particles sit exactly on the emitter, so the
            // middle of the mesh's bounds is their common position. They are born at the origin
            // before the move to x = 10.
            p.shape.radius = 0.0f;
        });
        h.tick();
        ps.transform().setPosition({10.0f, 0.0f, 0.0f});
        h.tick();
        glm::vec3 lo, hi;
        ps.drawMesh()->bounds(lo, hi);
        EXPECT_FLOAT_EQ(0.5f * (lo.x + hi.x), space == eng::SimulationSpace::World ? 0.0f : 10.0f);
    }
}

TEST_F(ParticleTest, DeactivatingStopsAndClearsAndReactivatingReplays) {
    h.world().registerTemplate("juice", [](eng::World& w) -> eng::SceneObject& {
        auto& o = w.create("juice");
        burst(o.add<ParticleSystem>(), 12);
        return o;
    });
    auto& o = h.world().instantiate(*h.world().findTemplate("juice"), {5, 0, 0}, glm::quat(1, 0, 0, 0));
    auto& ps = *o.get<ParticleSystem>();
    EXPECT_TRUE(ps.isPlaying()) << "a copy plays on activation";
    h.tick();
    EXPECT_EQ(ps.particleCount(), 12);
    o.setActive(false);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    o.setActive(true);
    h.tick();
    // 12 rather than 24 shows both halves: the old particles were cleared, and the cycle began
    // again from its burst at time 0.
    EXPECT_EQ(ps.particleCount(), 12);

    auto& idle = make([](ParticleSystem& p) {
        burst(p, 12);
        p.main.playOnEnable = false;
    });
    h.tick();
    EXPECT_FALSE(idle.isPlaying());
    EXPECT_EQ(idle.particleCount(), 0);
    idle.play();
    h.tick();
    EXPECT_EQ(idle.particleCount(), 12);
}

std::vector<glm::vec3> runWithSeed(std::uint64_t seed) {
    test::Harness h;
    // Seeded before the system exists, so every random draw it makes comes after the seed.
    h.engine.seedRandom(seed);
    auto& o = h.world().create("smoke");
    o.setActive(false);
    auto& ps = o.add<ParticleSystem>();
    ps.main = {.startLifetime = {0.5f, 2.0f}, .startSpeed = {2.0f, 9.0f}, .gravityModifier = 0.2f, .drag = 0.5f};
    ps.emission = {.rateOverTime = 40.0f, .bursts = {{.time = 0.0f, .count = 10}}};
    ps.shape = {.type = eng::EmitShape::Sphere, .radius = 2.0f, .randomDirection = 0.3f};
    o.setActive(true);
    h.tick(45);
    std::vector<glm::vec3> out;
    for (const auto& p : ps.particles()) out.push_back(p.position);
    return out;
}

TEST(ParticleDeterminism, AFixedSeedGivesIdenticalParticles) {
    const auto a = runWithSeed(7);
    // The burst of 10 and 0.75 s at 40 per second give about 40 particles, less the few whose
    // lifetime was under 0.75 s. The bound keeps the comparisons from passing on empty or tiny
    // lists.
    ASSERT_GT(a.size(), 30u);
    EXPECT_EQ(a, runWithSeed(7));
    EXPECT_NE(a, runWithSeed(8));
}

TEST_F(ParticleTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    auto setup = [](bool unscaled) {
        // Captured by value, because the outer lambda's parameter is gone by the time make() calls
        // the inner one.
        return [unscaled](ParticleSystem& p) {
            burst(p, 5);
            p.emission.rateOverTime = 20.0f;
            p.main.unscaledTime = unscaled;
        };
    };
    auto& game = make(setup(false));
    auto& real = make(setup(true));
    h.tick(3);
    h.engine.time().setTimeScale(0.0f);
    // Plain auto makes these copies, so they keep the positions from before the next ticks.
    // Comparing by index works because no particle reaches its 10 s lifetime, so none is removed
    // in between.
    const auto gameBefore = game.particles();
    const auto realBefore = real.particles();
    h.tick(10);
    ASSERT_EQ(game.particleCount(), static_cast<int>(gameBefore.size()));
    for (std::size_t i = 0; i < gameBefore.size(); ++i) EXPECT_EQ(game.particles()[i].position, gameBefore[i].position);
    // Ten ticks are about 0.17 s of real time, enough for some three new particles at 20 per
    // second.
    EXPECT_GT(real.particleCount(), static_cast<int>(realBefore.size())) << "still emitting";
    EXPECT_NE(real.particles()[0].position, realBefore[0].position) << "still moving";
}

}  // namespace
