// Frame-loop overhead and settings-store writes. Run: build/pulpblade_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace {

struct Spinner : eng::Component {
    float angle = 0;
    void onUpdate() override { angle += engine().time().deltaTime(); }
    void onFixedUpdate() override { angle *= 0.999f; }
};

/// One frame with N components that each have an every-frame and a physics-step hook.
void BM_FrameLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    for (int i = 0; i < n; ++i) engine.world().create("o" + std::to_string(i)).add<Spinner>();
    engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// A routine and a delayed call per component on top of the hooks.
struct Busy : eng::Component {
    eng::Routine loop() {
        for (;;) co_await eng::nextFrame();
    }
    void onStart() override {
        startRoutine(loop());
        invokeRepeating("Tick", 0.1f, 0.1f, [] {});
    }
};
void BM_FrameLoopWithRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    for (int i = 0; i < n; ++i) engine.world().create("o").add<Busy>();
    engine.frame(1.0 / 60.0);
    for (auto _ : state) engine.frame(1.0 / 60.0);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// One committed write to the store on disk (WAL).
void BM_SettingsWrite(benchmark::State& state) {
    eng::Log::instance().setStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "pulpblade-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(tmpl.data());
    {
        auto store = eng::SettingsStore::open(dir);
        int i = 0;
        for (auto _ : state) store->setInt("highestArcadeModeScore", ++i);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

