#include <benchmark/benchmark.h>

#include "assets/Library.h"

namespace {

// Start-up cost of every procedural mesh, texture and sprite (target: 100 ms or less).
void BM_GenerateLibrary(benchmark::State& state) {
    for (auto _ : state) {
        auto lib = assets::Library::generate();
        benchmark::DoNotOptimize(lib.get());
    }
    state.SetLabel("target <= 100 ms");
}
BENCHMARK(BM_GenerateLibrary)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
