// Building and writing the end-of-run report for a store of N keys (linear in N).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/Report.h"
#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"

namespace {

void BM_ReportStoreKeys(benchmark::State& state) {
    // Declared before the engine, which gets only a raw pointer, so the store is destroyed after
    // it.
    auto store = eng::SettingsStore::inMemory();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) store->setInt("key" + std::to_string(i), i);
    eng::Engine engine;
    engine.setStore(store.get());
    // mkdtemp overwrites the XXXXXX in place, hence a writable string.
    std::string tmpl = (std::filesystem::temp_directory_path() / "pulpblade-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(tmpl.data());
    const std::string path = (dir / "r.json").string();
    // Every iteration writes to the same path, so files don't pile up.
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(app::writeReport(path, app::buildReport(engine), error));
    }
    // Gives Complexity() the N of each run, from which it fits the growth over the three sizes.
    state.SetComplexityN(n);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ReportStoreKeys)->Arg(1000)->Arg(64000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
