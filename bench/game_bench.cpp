// A whole headless Arcade round with the autoplay player, from the info pop-up to its game over:
// simulated seconds per wall second, the round's length, and the cost of one frame of game logic
// and physics (mean, the busiest frame, and the busiest once play is under way: the first frame
// fills the scene's pools, which is loading, not play). worst_frame_us is the steady figure: this
// thread's CPU time of the busiest frame of play, each frame taken at its cheapest of the runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "app/Autoplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiModule.h"
#include "gameplay/GameController.h"
#include "gameplay/Session.h"
#include "scenes/Resources.h"
#include "scenes/SceneTable.h"

namespace {

/// This thread's CPU time in microseconds: a frame's cost without the time the shared machine
/// gave to others meanwhile.
double threadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void BM_HeadlessArcadeRound(benchmark::State& state) {
    eng::Log::instance().setStderr(false);
    scenes::art();  // made once per process, as at the game's start-up
    scenes::sounds();
    std::string tmpl = (std::filesystem::temp_directory_path() / "pulpblade-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(tmpl.data());
    constexpr double kDt = 1.0 / 60.0;
    constexpr double kLoading = 0.5;  // real seconds: the scene's first frames, before anything is thrown
    double wall = 0, simulated = 0, frameSum = 0, frameMax = 0, playMax = 0, cpuPlayMax = 0, cpuSum = 0;
    long frames = 0;
    // Every iteration plays the same round frame for frame, so the cheapest of a frame's runs is its
    // cost without the machine's noise; the busiest of those is the round's worst frame.
    std::vector<double> steadiest;
    for (auto _ : state) {
        std::size_t index = 0;
        auto store = eng::SettingsStore::open(dir / std::to_string(frames));
        eng::Engine engine;
        engine.setStore(store.get());
        engine.seedRandom(7);
        game::session(engine);
        engine.addModule(std::make_unique<eng::UiModule>(engine)).drawing = false;  // headless: nothing to draw on
        engine.addModule(eng::makeNullAudio());
        engine.addModule(std::make_unique<eng::PhysicsWorld>());
        scenes::registerAll(engine.world());
        engine.world().loadSceneNow(3);
        app::Autoplay bot(0.9f, 7);
        const auto start = std::chrono::steady_clock::now();
        // To the game over, however long freezes stretch the round; the limit only guards a hang.
        while (engine.counter("gameOvers") == 0 && engine.time().realtimeSinceStartup() < 600.0) {
            engine.input().beginFrame();
            bot.feed(engine, engine.time().realtimeSinceStartup() + kDt);
            const double c0 = threadCpuMicros();
            const auto t0 = std::chrono::steady_clock::now();
            engine.frame(kDt);
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            const double cpu = threadCpuMicros() - c0;
            cpuSum += cpu;
            frameSum += us;
            frameMax = std::max(frameMax, us);
            if (engine.time().realtimeSinceStartup() > kLoading) {
                playMax = std::max(playMax, us);
                cpuPlayMax = std::max(cpuPlayMax, cpu);
            }
            if (index == steadiest.size())
                steadiest.push_back(engine.time().realtimeSinceStartup() > kLoading ? cpu : 0.0);
            else
                steadiest[index] = std::min(steadiest[index], cpu);
            ++index;
            ++frames;
        }
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (engine.counter("gameOvers") == 0) state.SkipWithError("the round never ended");
        simulated += engine.time().realtimeSinceStartup();
        benchmark::DoNotOptimize(engine.counter("cut"));
    }
    std::filesystem::remove_all(dir);
    state.counters["sim_s_per_wall_s"] = simulated / wall;
    state.counters["round_s"] = simulated / static_cast<double>(state.iterations());
    state.counters["frame_us_mean"] = frameSum / static_cast<double>(frames);
    state.counters["frame_us_max"] = frameMax;
    state.counters["frame_us_max_play"] = playMax;
    state.counters["frame_cpu_us_mean"] = cpuSum / static_cast<double>(frames);
    state.counters["frame_cpu_us_max_play"] = cpuPlayMax;
    state.counters["worst_frame_us"] = steadiest.empty() ? 0.0 : *std::max_element(steadiest.begin(), steadiest.end());
}
BENCHMARK(BM_HeadlessArcadeRound)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
