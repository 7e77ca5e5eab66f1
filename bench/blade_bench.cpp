// What the swept blade adds to a frame: the sweep of one frame's pointer path (a fast flick that a
// 500 Hz mouse reports as 8 positions per frame) through a field of 60 thrown objects of the
// shipped templates (fruit, bombs and bananas). One iteration is one frame's sweep; compare it
// with the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiModule.h"
#include "gameplay/GameModes.h"
#include "gameplay/Session.h"
#include "scenes/Resources.h"
#include "scenes/SceneTable.h"
#include "scenes/ThrownObjects.h"
#include "slicing/BladeSlicer.h"

namespace {

constexpr int kSamplesPerFrame = 8;
constexpr float kUnitsPerFrame = 40.0f;  // 30,000 px/s at 60 frames a second, about 12.4 px per unit

void BM_BladeSweep(benchmark::State& state) {
    eng::Log::instance().setStderr(false);
    const int objects = static_cast<int>(state.range(0));
    auto store = eng::SettingsStore::inMemory();
    eng::Engine engine;
    engine.setStore(store.get());
    engine.seedRandom(7);
    game::session(engine);
    engine.addModule(std::make_unique<eng::UiModule>(engine)).drawing = false;
    engine.addModule(eng::makeNullAudio());
    auto& physics = engine.addModule(std::make_unique<eng::PhysicsWorld>());
    scenes::registerAll(engine.world());
    engine.world().loadSceneNow(3);

    // Objects spread over the view, held where they are (the sweep sees a frame's poses).
    const auto& fruit = scenes::art().fruits();
    eng::Random& r = engine.random();
    for (int i = 0; i < objects; ++i) {
        std::string name;
        if (i % 10 == 8)
            name = scenes::otherTemplate(
                static_cast<int>(i % 20 == 8 ? game::ObjectType::MinusTenBomb : game::ObjectType::GameOverBomb));
        else if (i % 10 == 9)
            name = scenes::otherTemplate(static_cast<int>(game::ObjectType::FreezeBanana));
        else
            name = scenes::fruitTemplate(fruit[static_cast<std::size_t>(i) % fruit.size()].name);
        const eng::Template* t = engine.world().findTemplate(name);
        if (!t) continue;
        eng::SceneObject& o = engine.world().instantiate(*t, {r.range(-48.0f, 48.0f), r.range(-26.0f, 26.0f), 0.0f},
                                                         glm::quat(1, 0, 0, 0));
        if (auto* rb = o.get<eng::RigidBody>()) rb->useGravity = false;
    }
    engine.input().beginFrame();
    engine.frame(1.0 / 60.0);

    // The flick sweeps to and fro across the field on a slant, a new stretch every frame.
    const std::uint32_t mask = 1u << scenes::layers::kSliceable;
    const float step = kUnitsPerFrame / kSamplesPerFrame;
    float along = 0.0f;
    long frames = 0, hits = 0;
    auto at = [](float s) {
        const float x = std::fmod(s, 200.0f);
        const float u = x < 100.0f ? x : 200.0f - x;  // 0..100 and back
        return glm::vec3(u - 50.0f, 0.5f * (u - 50.0f) + 8.0f * std::sin(s * 0.05f), 0.0f);
    };
    for (auto _ : state) {
        for (int k = 0; k < kSamplesPerFrame; ++k) {
            const auto found = physics.sweepCapsuleZ(at(along), at(along + step), game::BladeSlicer::kBladeHalfWidth,
                                                     game::BladeSlicer::kBladeHalfDepth, mask);
            hits += static_cast<long>(found.size());
            along = std::fmod(along + step, 4000.0f);
        }
        ++frames;
    }
    state.counters["hits_per_frame"] = static_cast<double>(hits) / static_cast<double>(frames);
}
BENCHMARK(BM_BladeSweep)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
