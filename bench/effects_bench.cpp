/*
 * Measures whole engine frames plus the mesh building of one effect, a particle system or a moving
 * trail. Each benchmark builds its own engine with a camera, runs untimed frames until the effect
 * has reached its full size, then times one frame and one drawMesh call per iteration.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/render/Camera.h"

namespace {

void addCamera(eng::Engine& e) {
    auto& cam = e.world().create("camera");
    cam.tag = "MainCamera";
    cam.transform().setPosition({0.0f, 0.0f, -80.0f});
    cam.add<eng::Camera>();
}

// One frame of a full juice-and-smoke system: simulate 300 particles and build their mesh.
void BM_Particles300(benchmark::State& state) {
    eng::Log::instance().setStderr(false);
    eng::Engine e;
    addCamera(e);
    auto& o = e.world().create("smoke");
    // Configured while inactive and switched on afterwards, so the first active frame already sees
    // all the settings.
    o.setActive(false);
    auto& ps = o.add<eng::ParticleSystem>();
    ps.main = {.startLifetime = 1.0f, .startSpeed = {5.0f, 20.0f}, .gravityModifier = 0.5f, .maxParticles = 300};
    // 600 a second with a 1 s lifetime would keep 600 alive, so the cap of 300 is what limits the
    // count, reached after about 0.5 s.
    ps.emission = {.rateOverTime = 600.0f};
    ps.shape = {.type = eng::EmitShape::Sphere, .radius = 1.0f};
    ps.colorOverLifetime = eng::Gradient::fadeOut(eng::Color(1.0f, 0.5f, 0.1f, 1.0f));
    ps.sizeOverLifetime = eng::Curve({{0.0f, 0.3f}, {0.2f, 1.0f}, {1.0f, 0.0f}});
    ps.render.mode = static_cast<eng::ParticleRenderMode>(state.range(0));
    o.setActive(true);
    // 120 frames are 2 s, twice the lifetime, so births and deaths both take place in the timed
    // frames.
    for (int i = 0; i < 120; ++i) e.frame(1.0 / 60.0);
    for (auto _ : state) {
        e.frame(1.0 / 60.0);
        benchmark::DoNotOptimize(ps.drawMesh());
    }
    state.counters["particles"] = ps.particleCount();
}
BENCHMARK(BM_Particles300)->Arg(0)->Arg(1)->ArgName("stretched")->Unit(benchmark::kMicrosecond);

// One frame of a blade trail following a fast circular swipe: sample, expire, smooth and build.
void BM_BladeTrail(benchmark::State& state) {
    eng::Log::instance().setStderr(false);
    eng::Engine e;
    addCamera(e);
    auto& blade = e.world().create("blade");
    auto& trail = blade.add<eng::TrailRenderer>();
    trail.setTime(0.3f);
    int frame = 0;
    auto step = [&] {
        // 0.15 rad a frame is a full turn in about 42 frames, moving the blade 3 to 4.5 units each
        // time.
        const float a = static_cast<float>(frame++) * 0.15f;
        blade.transform().setPosition({30.0f * std::cos(a), 20.0f * std::sin(a), -7.0f});
        e.frame(1.0 / 60.0);
    };
    // One second of movement, longer than the 0.3 s trail, so old points are already expiring when
    // timing starts.
    for (int i = 0; i < 60; ++i) step();
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(trail.drawMesh());
    }
    state.counters["vertices"] = static_cast<double>(trail.drawMesh()->vertices.size());
}
BENCHMARK(BM_BladeTrail)->Unit(benchmark::kMicrosecond);

}  // namespace
