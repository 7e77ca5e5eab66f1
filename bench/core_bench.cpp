// Frame-loop overhead and settings-store writes. Run: build/pulpblade_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include <memory>
#include <vector>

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
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoopWithRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

/// A settings store on disk in a fresh folder, removed afterwards.
struct DiskStore {
    std::filesystem::path dir;
    std::unique_ptr<eng::SettingsStore> store;
    DiskStore() {
        eng::Log::instance().setStderr(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "pulpblade-bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        store = eng::SettingsStore::open(dir);
        store->waitForBackup();
    }
    ~DiskStore() {
        store.reset();
        std::filesystem::remove_all(dir);
    }
};

/// One write and the end-of-frame commit it costs (SQLite, WAL): a frame with one changed key.
void BM_SettingsWrite(benchmark::State& state) {
    DiskStore d;
    int i = 0;
    for (auto _ : state) {
        d.store->setInt("highestArcadeModeScore", ++i);
        d.store->flush();
    }
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond);

/// A frame in which N keys change: N writes into memory, then one commit at the frame's end.
void BM_SettingsFrameCommit(benchmark::State& state) {
    DiskStore d;
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int k = 0; k < n; ++k) keys.push_back("key" + std::to_string(k));
    int i = 0;
    for (auto _ : state) {
        ++i;
        for (const std::string& k : keys) d.store->setInt(k, i);
        d.store->flush();
    }
}
BENCHMARK(BM_SettingsFrameCommit)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

/// What a write costs the code that makes it (a cut writing a best score): memory only.
void BM_SettingsSetInFrame(benchmark::State& state) {
    DiskStore d;
    int i = 0;
    for (auto _ : state) d.store->setInt("highestArcadeModeScore", ++i);
}
BENCHMARK(BM_SettingsSetInFrame)->Unit(benchmark::kNanosecond);

}  // namespace
